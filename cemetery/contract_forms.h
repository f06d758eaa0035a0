#pragma once
// What the contract forms offer one another: a small interface each, implemented by the offering form and found
// by its instance name with formOffering<T>(app, name) (shared/form_services.h). A caller whose form is not in the
// program yet says so with FunzioneNonDisponibile.
//
//     formOffering<ContractCard>(app, "frmContrattiDettaglio").showContract(false);

#include "documents/document_services.h"

// The contract card (frmContrattiDettaglio), on the contract current in form_DB->TableContrattiTestata, whose rows
// and deceased the caller has loaded into TableContrattiRighe and TableContrattiDefunti; the contract list's editor.
class ContractCard : public DocumentEditor {
public:
    // Shown modally on its first page; with `fresh` (the list's new contract) it is marked modified and its
    // Annulla is visible while it is open.
    virtual void showContract(bool fresh) = 0;
    void showDocument(bool fresh) final { showContract(fresh); }

protected:
    ~ContractCard() = default;
};

// The contract list (frmGrigliaContratti).
class ContractList {
public:
    // The rows and deceased links of the current contract read into TableContrattiRighe and
    // TableContrattiDefunti (btnRequeryClick).
    virtual void loadRowsAndDeceased() = 0;
    // The current contract deleted with its rows and deceased links, after the question when `ask`; the card's
    // Annulla does not ask (spdEliminaClick).
    virtual void deleteContract(bool ask) = 0;

protected:
    ~ContractList() = default;
};
