#pragma once
// What the document forms of sales offer one another and the forms of other folders (the contract card opens the
// invoice of a billed row): a small interface each, implemented by the offering form and found by its instance
// name with formOffering<T>(app, name) (shared/form_services.h). A caller whose form is not in the program yet
// says so with FunzioneNonDisponibile.
//
//     formOffering<InvoiceEditor>(app, "Form7").recalculateTotals();

// The document editor whose lines a line editor edits (a contract's card for its rows).
class LinesDocumentEditor {
public:
    // The document's totals from its stored lines, written into the header (a contract's closed state).
    virtual void recalculateTotals() = 0;
    // The current line deleted without a question (with its stock, for the kinds that move it).
    virtual void deleteCurrentLine() = 0;

protected:
    ~LinesDocumentEditor() = default;
};

// The editor of a kind of document, found by its instance name by the kind's list (documents/document_list.h).
class DocumentEditor {
public:
    // Shown modally on its first page, on the current row of its list's header query, whose rows the list has
    // just read (unless the editor reads them); with `fresh` (the list's new document, numbered and stored) the editor's modified mark is set and
    // Annulla, which deletes the document through its list, is visible while it is open.
    virtual void showDocument(bool fresh) = 0;
    // The list's new document stored, before the editor shows it: what the kind generates from its defaults.
    virtual void documentMade() {}
    // The editor reads the document's rows itself as it shows it: the list leaves them to it, so that they are
    // read once.
    virtual bool readsItsRows() const { return false; }

protected:
    ~DocumentEditor() = default;
};

// The list of a kind of document (documents/document_list.h).
class DocumentList {
public:
    // The current document deleted with everything that hangs on it, after the question when `ask`; an editor's
    // Annulla does not ask.
    virtual void deleteDocument(bool ask) = 0;

protected:
    ~DocumentList() = default;
};

// The sales invoice editor (Form7), on the invoice current in form_DB->Table3.
// Its lines' protocol: the totals from the lines written into the header, the instalments brought up to date; the
// current line of form_DB->Table4 deleted with its stock and links, without a question.
class InvoiceEditor : public LinesDocumentEditor, public DocumentEditor {
public:
    void showDocument(bool fresh) override { showInvoice(fresh); }
    // A new invoice's instalments from its payment method.
    void documentMade() override { paymentMethodChosen(); }
    // Shown modally on "Testata", the queries of the invoice's lines, instalments, links and attachments read
    // first; with `fresh` (the list's new invoice) Annulla is visible while it is open.
    virtual void showInvoice(bool fresh) = 0;
    // The header's checks, then the header stored when modified; false when a check refused it (spdSalvaClick).
    virtual bool saveHeader() = 0;
    // Instalments and cash-book rows generated afresh from the payment method, then the header saved without
    // the checks (DBLookupComboBox6Click), as the list's new invoice asks.
    virtual void paymentMethodChosen() = 0;

protected:
    ~InvoiceEditor() = default;
};

// The sales invoice list (frmGrigliaFatture).
class InvoiceList {
public:
    // The current invoice of form_DB->Table3 deleted with its whole cascade, after the question when `ask`; the
    // editor's Annulla does not ask (spdEliminaClick).
    virtual void deleteInvoice(bool ask) = 0;
    // Table3 on the invoice of that Id, and the editor shown on it (a billed contract row's invoice).
    virtual void showInvoiceById(long long id) = 0;

protected:
    ~InvoiceList() = default;
};

// The credit-note editor (frmNotaCredito), on the note current in form_DB->TableNotaCredito.
// Its lines' protocol: the totals from the lines written into the note, its instalments brought up to date; the
// current line of form_DB->TableNCRighe deleted, its quantity taken off stock again, without a question.
class CreditNoteEditor : public LinesDocumentEditor, public DocumentEditor {
public:
    void showDocument(bool fresh) override { showCreditNote(fresh); }
    // A new note's instalments from its payment method.
    void documentMade() override { paymentMethodChosen(); }
    // Shown modally on its first tab, the note's lines, instalments and attachments read first; with
    // `fresh` (the list's new note) Annulla is visible while it is open.
    virtual void showCreditNote(bool fresh) = 0;
    // Instalments and cash-book rows generated afresh from the payment method, then the note saved without the
    // checks, and the note marked modified (DBLookupComboBox6Click), as the list's new note asks.
    virtual void paymentMethodChosen() = 0;

protected:
    ~CreditNoteEditor() = default;
};

// The credit-note list (frmGrigliaNoteCredito).
class CreditNoteList : public DocumentList {
public:
    // The current note of form_DB->TableNotaCredito deleted with its whole cascade, after the question when `ask`;
    // the editor's Annulla does not ask (spdEliminaClick).
    void deleteCreditNote(bool ask) { deleteDocument(ask); }

protected:
    ~CreditNoteList() = default;
};

// The editors of the other sales documents under the names their kinds' lists know them by: each is a
// DocumentEditor on the current row of its list's query.
class QuoteEditor : public DocumentEditor {  // frmPreventivi, on form_DB->Table16 and Table11
public:
    virtual void showQuote(bool fresh) = 0;
    void showDocument(bool fresh) override { showQuote(fresh); }
};
class CustomerOrderEditor : public DocumentEditor {  // frmOrdiniClienti, on TableOrdiniClientiTestata
public:
    virtual void showOrder(bool fresh) = 0;
    void showDocument(bool fresh) override { showOrder(fresh); }
};
class DeliveryNoteEditor : public DocumentEditor {  // frmDDT, on Table13 and TableDDTRighe
public:
    virtual void showDeliveryNote(bool fresh) = 0;
    void showDocument(bool fresh) override { showDeliveryNote(fresh); }
};
class VoucherEditor : public DocumentEditor {  // frmConto, on Table15 and Table14
public:
    virtual void showVoucher(bool fresh) = 0;
    void showDocument(bool fresh) override { showVoucher(fresh); }
};

// The line editor of a kind of document, on the current line of its document's lines query (the invoices'
// frmModificaFatture on form_DB->Table4, the credit notes' frmModificaNotaCreditoRighe on TableNCRighe, and those
// of quotes, orders, delivery notes, vouchers, contracts and purchases), found by its instance name by the
// document's lines page.
class DocumentLineEditor {
public:
    // Shown modally; with `fresh` (a line just added) the line opens modified and Annulla is visible while it is
    // open, otherwise it opens clean.
    virtual void editLine(bool fresh) = 0;

protected:
    ~DocumentLineEditor() = default;
};

// The lists of quotes, customer orders, delivery notes and vouchers (frmGrigliaPreventivi,
// frmGrigliaOrdiniClienti, frmGrigliaDDT, frmGrigliaConti).
class SalesDocumentList : public DocumentList {
public:
    // The current document deleted with its lines (their stock given back for delivery notes and vouchers),
    // after the question when `ask`; an editor's Annulla does not ask (spdEliminaClick).
    using DocumentList::deleteDocument;
    // What the main window's button does: the search emptied, the list shown modally, the search emptied again.
    virtual void openList() = 0;

protected:
    ~SalesDocumentList() = default;
};
