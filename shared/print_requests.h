#pragma once
// Print requests: Tform_DB::Button2Click turns CodiceStampa into this workstation's row of TempStampa and
// starts the report program, the executable "Stampa" in the program folder, which reads the row. The codes
// are a table: each row gives a range of codes, the report file, its statements and switches.
#include <optional>
#include <string>

// The choices of a print form: the period, the customer or supplier, the month, year, bank and opening balance.
// Dates as typed (dd/mm/yyyy), empty when the box was left empty.
struct DatiModuloStampa {
    std::string dataDa;
    std::string dataA;
    std::optional<int> soggetto;  // the customer or supplier chosen, if any
    int mese = 0;
    int anno = 0;
    int banca = 0;
    std::string saldoIniziale;
};
// The choices of the accounting print form (codes 56 and 57), which it sets before asking for its reports.
inline DatiModuloStampa ModuloStampa;

namespace ui {
class Application;
}

// What the cash-book print forms hold for codes 81 to 87, read from their own boxes (found by their names):
// the customer or supplier when its box shows one, each date box that anything was typed in, the month, the
// year as a whole number, the bank and the opening balance as typed. A form the program does not have gives
// empty choices. `errore` says why the boxes cannot be used: a date not typed to its end or no such day, a
// year that is no whole number.
struct LetturaModulo {
    DatiModuloStampa dati;
    std::string errore;
};
LetturaModulo LeggiModuloPrimaNota(ui::Application& app, int codice);

class Tform_DB;

// What one report code asks of the report program.
struct RichiestaStampa {
    std::string report;            // report file; empty for none
    std::string orizzontale;       // landscape file; empty for none
    bool soloOrizzontale = false;  // NomeReport is not written
    std::string query, sotto1, sotto2, sotto3;
    bool filtro = false;
    std::optional<std::string> parametro;
};

// The request of a code from the current rows of the module's queries and the options; nullopt for a code
// without a report. `interrompi` is set for a code that needs a current document when there is none.
std::optional<RichiestaStampa> RichiestaPerCodice(Tform_DB& dm, int codice, bool& interrompi);
// False for the codes printed without the company header.
bool CodiceConTestata(int codice);
// The landscape file of a report file: "Lan" before the extension ("Clienti.rpt", "ClientiLan.rpt"), with the one
// exception of "Preventivi2.rpt"; empty for no file.
std::string NomeOrizzontale(const std::string& report);

// The report program's file name in the program folder.
inline constexpr const char* ProgrammaStampa = "Stampa";
