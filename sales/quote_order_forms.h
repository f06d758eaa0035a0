#pragma once
// What the quote and customer-order editors and their line editors offer one another, found by instance name with
// formOffering<T> (shared/form_services.h): frmPreventivi and frmModificaPreventiviRighe, frmOrdiniClienti and
// frmModificaOrdiniClientiRighe.

// A document editor, on its document's current line.
class SalesDocumentLines {
public:
    // The document's totals from its stored lines, written into its header (RicalcolaTotaliPreventivo,
    // RicalcolaTotaliOrdineCliente).
    virtual void recalculateTotals() = 0;
    // The current line deleted; without asking while EliminaSenzaConferma is set (spdEliminaDettClick).
    virtual void deleteCurrentLine() = 0;

protected:
    ~SalesDocumentLines() = default;
};

// A line editor, on the current row of its document's lines query.
class SalesLineEditor {
public:
    // Shown modally; with `fresh` (a line just added) it opens modified, with Annulla.
    virtual void editLine(bool fresh) = 0;

protected:
    ~SalesLineEditor() = default;
};
