#pragma once
// "Esporta xml" of the sales invoice and credit-note editors: the run from the click to the final message. The
// editor says what is its own (its queries, the progressive's edit, its save and refused flag); the run checks,
// asks for the file, builds it from the document's rows as stored, writes it whole, and only then marks the
// document exported.
#include <functional>

#include "platform/db/query.h"
#include "platform/ui/controls.h"
#include "platform/ui/form.h"

namespace einvoice {

struct EditorDaEsportare {
    ui::Form& editor;          // its `modified` is the editor's unsaved-changes flag
    db::Query& testata;        // the document's header
    db::Query& righe;          // its lines
    ui::TextControl& progressivo;
    ui::PageControl& pagine;
    ui::TabSheet& primaPagina;
    std::function<void()> salva;            // the editor's Salva
    std::function<bool()> salvataggioRifiutato;  // the editor's refused flag
    bool notaCredito = false;
};

void EsportaFatturaElettronica(const EditorDaEsportare& e);

}  // namespace einvoice
