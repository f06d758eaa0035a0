#pragma once
// How the rules of the sales documents are written: their totals (taxable amount per VAT rate, VAT, withholding
// tax, stamp duty, the amount due), their instalments and their cash-book rows, and those of the other documents
// that copy them (credit notes, quotes, delivery notes, orders, purchases).
//
// A rule is a plain function over rows, apart from the forms, beside shared/money.h and shared/due_dates.h:
// - its input is plain values: the document's header and its lines as small structs (quantity, unit price,
//   discounts, VAT rate, flags), the payment method's row, the options it reads; never a control, a form, a
//   query or the text a control shows;
// - its output is plain values too: the totals, the instalment rows, the cash-book rows to write, with their
//   amounts already rounded by the money helpers;
// - it does no SQL and shows nothing; a document it cannot compute is an exception with the Italian text the user
//   is to see.
// Each rule has a test with a table of cases (values in, values out, one case per line), worked out by hand from
// what the document must show, as tests/shared/money_test.cpp and due_dates_test.cpp do.
//
// The editors only wire controls to the rules: they read the document from the data-module queries (the stored
// values, not the captions of the controls), call the rule, and write its result back in one transaction with the
// document (the header, its instalments, its cash-book rows together or not at all).
//
// What every document shares stands in documents/: totals.h (totals by rate and nature), instalments.h
// (instalments and cash-book rows), numbering.h (numbers, typed numbers and dates, date order), line_tables.h
// (the line operations), document_totals.h (the totals of quotes, orders, delivery notes and vouchers on the
// invoice's convention). The invoice's own: invoice_delete.h (the delete with everything that hangs on the
// invoice); invoice_recalc.h joins the totals and the instalments after a change of the lines. The functions
// that take a connection read the rows, call the plain rule and write its result in one transaction.
// The other documents' rules: document_lists.h (their lists' filters, numbers and deletes); invoice_imports.h
// copies quotes and contract rows into an invoice.
