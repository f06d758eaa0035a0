#pragma once
// What a form offers to the forms of other parts of the program that may not include it (the shell's picture
// viewer and address list, opened from the registries and the documents): a small interface here, which the
// offering form implements; the caller finds that form among the application's forms by its instance name.
//
//     formOffering<PictureViewer>(application(), "frmImmagine").showPicture(file);
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/application.h"

// The picture viewer (frmImmagine).
class PictureViewer {
public:
    // The picture of the file, shown without waiting; PercorsoImmagine names the file.
    virtual void showPicture(const std::string& file) = 0;

protected:
    ~PictureViewer() = default;
};

// The list of e-mail addresses that the user copies into a mail program (frmIndirizziEmail).
class AddressCollector {
public:
    // The lines, and nothing else, shown until the user closes the list.
    virtual void showAddresses(const std::vector<std::string>& lines) = 0;

protected:
    ~AddressCollector() = default;
};

// The form of that instance name, as what it offers; null when the program has no such form.
template <class Service>
Service* findFormOffering(ui::Application& app, const std::string& name) {
    return dynamic_cast<Service*>(app.findForm(name));
}

// The form of that instance name, as what it offers; std::logic_error when the program has no such form.
template <class Service>
Service& formOffering(ui::Application& app, const std::string& name) {
    if (auto* service = findFormOffering<Service>(app, name)) return *service;
    throw std::logic_error("La form " + name + " non c'è o non offre quanto richiesto");
}

// What a button says while the screen it opens is not part of the program yet.
inline void FunzioneNonDisponibile(ui::Application& app) {
    app.messageBox("Funzione non ancora disponibile", "Messaggio di avviso", ui::MB_OK | ui::MB_ICONINFORMATION);
}

// The cumulative payment of instalments (frmPagaFatture), opened from the customer and supplier cards.
class CumulativePayment {
public:
    // The unpaid instalments of the customer's sales invoices, or of the supplier's purchase invoices.
    virtual void payInstalmentsOf(bool supplier, long long partyId) = 0;

protected:
    ~CumulativePayment() = default;
};

// A list that a form of another part of the program opens as the list's own launcher does (the deceased
// categories from the registry types).
class ListLauncher {
public:
    virtual void openList() = 0;

protected:
    ~ListLauncher() = default;
};

// The staff register (frmGrigliaPersonale), reached by the document editors and the appointment card.
class StaffRegister {
public:
    // The staff list's Aggiungi: a new member, and his card on it.
    virtual void addStaffMember() = 0;
    // The card of the member with this key, with his deadlines, costs and salaries; nothing for a key below 1
    // or a member that is not there.
    virtual void showStaffCard(long long id) = 0;

protected:
    ~StaffRegister() = default;
};

// The staff register of the program; null, after telling the user, when the program lacks it.
inline StaffRegister* registroPersonale(ui::Application& app) {
    if (auto* r = dynamic_cast<StaffRegister*>(app.findForm("frmGrigliaPersonale"))) return r;
    FunzioneNonDisponibile(app);
    return nullptr;
}

// A registry's list (customers, municipalities) as the cards and documents of other parts use it.
class RegistryList {
public:
    // Aggiungi: a new row and its card on it; false when none was stored.
    virtual bool addRow() = 0;
    // The list shown to choose a row; true when one was chosen, the list's query then on it.
    virtual bool pickRow() = 0;

protected:
    ~RegistryList() = default;
};

// A registry's card (customer, article, municipality), shown modally on the current row of its query.
class RegistryCard {
public:
    virtual void showCard() = 0;

protected:
    ~RegistryCard() = default;
};

// The article list (Form2), from which the documents' lines and the contracts' rows are added.
class ArticlePicker {
public:
    // The list narrowed to `filtroBase` and shown to choose articles; true when the user chose some, their
    // condition then in WhereArticoliScelti.
    virtual bool chooseArticles(const std::string& filtroBase, bool annullatiVisibili) = 0;
    // The list's search emptied, as its own reset button does.
    virtual void resetSearch() = 0;
    // Only the boxes of description, code, department and note emptied: the category and the filter stay.
    virtual void emptySearchBoxesButCategory() = 0;
    // A new article, and its card on it.
    virtual void newArticle() = 0;

protected:
    ~ArticlePicker() = default;
};

// A one-record editor with a navigator (carriage terms, goods appearances), as the document editors use it.
class RecordEditor {
public:
    // "+": a new row shown modally; a row left unsaved is dropped.
    virtual void addRecord() = 0;
    // Shown modally on the current row of its query.
    virtual void showRecord() = 0;

protected:
    ~RecordEditor() = default;
};

// The instalment card (frmScadenziarioDettaglio) on the current instalment, in customer or supplier mode.
class InstalmentCard {
public:
    virtual void showInstalment(bool cliente, bool nuova) = 0;

protected:
    ~InstalmentCard() = default;
};

// The card of a document's attachment (frmModifica_Fattura_Allegati) on the current attachment row.
class AttachmentCard {
public:
    virtual void showAttachment(bool nuovo) = 0;

protected:
    ~AttachmentCard() = default;
};

// The cash-book card (CassaDettaglio) on the rows a document wrote in the cash book.
class CashBookCard {
public:
    // The rows of that kind (finanzia.Tipo) written for the document of that key, shown modally on the first.
    virtual void showDocumentEntries(const std::string& tipo, long long documento) = 0;

protected:
    ~CashBookCard() = default;
};

// The e-mail form (frmEmail), filled by the screen that writes to someone.
class MailComposer {
public:
    // The form emptied, then the recipient, subject and text, shown modally for the user to send.
    virtual void composeMail(const std::string& destinatario, const std::string& oggetto,
                             const std::string& testo) = 0;

protected:
    ~MailComposer() = default;
};
