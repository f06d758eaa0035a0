#pragma once
// The quote, the customer order, the delivery note and the voucher, each declared once: its record of tables, the
// data-module queries and source of its header and lines, the instance names of its editor, list and line editor,
// and its totals' recount. The kind's list (ElencoVendita) and its editor (DocumentKind, LineKind) both read it.
#include <functional>

#include "documents/document_tables.h"
#include "documents/document_totals.h"
#include "platform/db/connection.h"
#include "shared/Tform_DB.h"

namespace sales {

struct TipoVendita {
    const TabelleDocumento& tabelle;
    db::Query Tform_DB::*testata;
    db::DataSource Tform_DB::*sorgente;
    db::Query Tform_DB::*righe;
    db::DataSource Tform_DB::*sorgenteRighe;
    const char* editor;        // the editor's instance name
    const char* lista;         // the list's
    const char* editoreRighe;  // the line editor's

    db::Query& queryTestata() const { return form_DB->*testata; }
    db::DataSource& sorgenteTestata() const { return form_DB->*sorgente; }
    db::Query& queryRighe() const { return form_DB->*righe; }
    db::DataSource& sorgenteDelleRighe() const { return form_DB->*sorgenteRighe; }
};

// The totals of a kind recounted from its stored lines into the header columns its record names. The lines counted
// are the stored ones: a line the line editor refused is never posted by the totals.
inline std::function<void(db::Connection&, long long)> RicalcoloTotali(const TabelleDocumento& t) {
    return [&t](db::Connection& c, long long id) { RicalcolaTotali(c, t, id, LeggiOpzioniTotali(c)); };
}

inline const TipoVendita& TipoPreventivo() {
    static const TipoVendita t{.tabelle = TabellePreventivo(),
                               .testata = &Tform_DB::Table16,
                               .sorgente = &Tform_DB::Source16,
                               .righe = &Tform_DB::Table11,
                               .sorgenteRighe = &Tform_DB::Source11,
                               .editor = "frmPreventivi",
                               .lista = "frmGrigliaPreventivi",
                               .editoreRighe = "frmModificaPreventiviRighe"};
    return t;
}

inline const TipoVendita& TipoOrdineCliente() {
    static const TipoVendita t{.tabelle = TabelleOrdineCliente(),
                               .testata = &Tform_DB::TableOrdiniClientiTestata,
                               .sorgente = &Tform_DB::SourceOrdiniClientiTestata,
                               .righe = &Tform_DB::TableOrdiniClientiRighe,
                               .sorgenteRighe = &Tform_DB::SourceOrdiniClientiRighe,
                               .editor = "frmOrdiniClienti",
                               .lista = "frmGrigliaOrdiniClienti",
                               .editoreRighe = "frmModificaOrdiniClientiRighe"};
    return t;
}

inline const TipoVendita& TipoDdt() {
    static const TipoVendita t{.tabelle = TabelleDdt(),
                               .testata = &Tform_DB::Table13,
                               .sorgente = &Tform_DB::Source13,
                               .righe = &Tform_DB::TableDDTRighe,
                               .sorgenteRighe = &Tform_DB::SourceDDTRighe,
                               .editor = "frmDDT",
                               .lista = "frmGrigliaDDT",
                               .editoreRighe = "frmModificaDDTRighe"};
    return t;
}

inline const TipoVendita& TipoBuono() {
    static const TipoVendita t{.tabelle = TabelleBuono(),
                               .testata = &Tform_DB::Table15,
                               .sorgente = &Tform_DB::Source15,
                               .righe = &Tform_DB::Table14,
                               .sorgenteRighe = &Tform_DB::Source14,
                               .editor = "frmConto",
                               .lista = "frmGrigliaConti",
                               .editoreRighe = "frmModificaCommesse"};
    return t;
}

}  // namespace sales
