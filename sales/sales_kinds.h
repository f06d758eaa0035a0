#pragma once
// The quote, the customer order, the delivery note and the voucher, each declared once: its record of tables, the
// data-module queries and source of its header and lines, the instance names of its editor, list and line editor,
// and its totals' recount. The kind's list (ElencoVendita) and its editor (DocumentKind, LineKind) both read it.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documents/document_kind.h"
#include "documents/document_tables.h"
#include "documents/document_totals.h"
#include "documents/line_editor.h"
#include "platform/db/connection.h"
#include "shared/Tform_DB.h"

namespace sales {

// What a kind's editor says of its lines beyond the kind's facts.
struct RigheVendita {
    std::vector<ColonnaElenco> colonne;
    const char* codiceRigaLibera = nullptr;
    bool descrizioneBreve = false;
    std::function<long long(db::Connection&, const DocumentoRighe&, const std::string& codice)> rigaDaCodice = {};
};

// The rules a kind's line editor applies to a line.
struct RegoleRighe {
    const char* titolo;
    int aiuto;
    std::optional<double> (*totale)(const RigaInModifica&);
    double (*prezzoDaTotale)(const RigaInModifica&, double aliquotaIvaOpzioni);
    std::optional<RifiutoRiga> (*controlla)(const RigaInModifica&);
};

// The totals of a kind recounted from its stored lines into the header columns its record names. The lines counted
// are the stored ones: a line the line editor refused is never posted by the totals.
inline std::function<void(db::Connection&, long long)> RicalcoloTotali(const TabelleDocumento& t) {
    return [&t](db::Connection& c, long long id) { RicalcolaTotali(c, t, id, LeggiOpzioniTotali(c)); };
}

struct TipoVendita {
    const TabelleDocumento& tabelle;
    db::Query Tform_DB::*testata;
    db::DataSource Tform_DB::*sorgente;
    db::Query Tform_DB::*righe;
    db::DataSource Tform_DB::*sorgenteRighe;
    const char* editor;        // the editor's instance name
    const char* lista;         // the list's
    const char* editoreRighe;  // the line editor's
    int codiceStampa = 0;      // the print its list and editor share; none: each prints its own

    db::Query& queryTestata() const { return form_DB->*testata; }
    db::DataSource& sorgenteTestata() const { return form_DB->*sorgente; }
    db::Query& queryRighe() const { return form_DB->*righe; }
    db::DataSource& sorgenteDelleRighe() const { return form_DB->*sorgenteRighe; }

    // The kind's document for its editor: its queries, lines, list and totals from the kind, the rest as given.
    DocumentKind documento(RigheVendita r, std::vector<db::Query*> elenchi) const {
        return {.testata = queryTestata(),
                .righe = queryRighe(),
                .linee = {.tabella = tabelle.righe,
                          .editor = editoreRighe,
                          .codiceRigaLibera = r.codiceRigaLibera,
                          .descrizioneBreve = r.descrizioneBreve,
                          .colonne = std::move(r.colonne),
                          .rigaDaCodice = std::move(r.rigaDaCodice)},
                .lista = lista,
                .totali = RicalcoloTotali(tabelle),
                .elenchi = std::move(elenchi)};
    }

    // The kind's line editor: its name, queries, table and document editor from the kind, with its rules.
    EditoreRighe righeEditor(const RegoleRighe& r) const {
        return {.nome = editoreRighe,
                .titolo = r.titolo,
                .aiuto = r.aiuto,
                .righe = queryRighe(),
                .sorgente = sorgenteDelleRighe(),
                .tabella = tabelle.righe,
                .editore = editor,
                .totale = r.totale,
                .prezzoDaTotale = r.prezzoDaTotale,
                .controlla = r.controlla};
    }
};

inline const TipoVendita& TipoPreventivo() {
    static const TipoVendita t{.tabelle = TabellePreventivo(),
                               .testata = &Tform_DB::Table16,
                               .sorgente = &Tform_DB::Source16,
                               .righe = &Tform_DB::Table11,
                               .sorgenteRighe = &Tform_DB::Source11,
                               .editor = "frmPreventivi",
                               .lista = "frmGrigliaPreventivi",
                               .editoreRighe = "frmModificaPreventiviRighe",
                               .codiceStampa = 5};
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
