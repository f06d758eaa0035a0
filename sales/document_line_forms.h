#pragma once
// What the delivery-note and voucher editors and their line editors offer one another, found by instance name
// with formOffering<T>(app, name) (shared/form_services.h).

// A line editor (frmModificaDDTRighe, frmModificaCommesse) on the current line of its document's lines query.
class DocumentLineEditor {
public:
    // Shown modally; with `fresh` (a line just added) the line opens modified and Annulla is visible while it is
    // open, otherwise it opens clean.
    virtual void editLine(bool fresh) = 0;

protected:
    ~DocumentLineEditor() = default;
};

// The document editor whose lines a line editor edits (frmDDT, frmConto).
class LinesDocumentEditor {
public:
    // The document's totals from its stored lines, written into the header (RicalcolaTotaliDDT, RicalcolaTotaliBuono).
    virtual void recalculateTotals() = 0;
    // The current line deleted with its stock; without asking while EliminaSenzaConferma is set.
    virtual void deleteCurrentLine() = 0;

protected:
    ~LinesDocumentEditor() = default;
};
