#pragma once
// The report definitions (.rpt files of the program folder), a small text format of our own, UTF-8:
//
//   # a comment
//   titolo: Elenco clienti                 the report's title (required)
//   sottotitolo: ...                        a line under it
//   orientamento: orizzontale               verticale (the default) or orizzontale
//   corpo: 9                                the size of the body text in points
//   per-riga: si                            the whole report once for each row of the main statement, a
//                                           page each (forms of one record)
//
//   [elenco]                                a table of the rows of a statement
//   fonte: principale                       principale (the default), sottoreport1, sottoreport2, sottoreport3
//   titolo: ...                             a heading over the section
//   colonna: Titolo | valore | larghezza [| formato [| sinistra|destra|centro]]
//   ordina: Campo, Campo                    the rows sorted on these fields (the statement's order otherwise)
//   gruppo: Campo | modello                 a heading each time the field changes, and the group's totals
//   totale: Campo                           a column summed (per group and at the end)
//   conteggio: Clienti in elenco            a last line with the number of rows
//   vuoto: Nessun cliente                   the text shown when there are no rows
//   riporto: si                             the running totals closing each page ("A riportare") and
//                                           opening the next ("Riporto")
//
//   [scheda]                                label and value pairs of one row
//   fonte, titolo as above
//   riga: Etichetta | valore [| formato]    a row with an empty value is left out
//   tutte: si                               one block for each row instead of the first row only
//
//   [testo]                                 paragraphs, each on its own "testo:" line
//   testo: Il sottoscritto {NominativoDocumenti} ...
//
//   [firme]                                 spaces for signatures, side by side
//   firma: Luogo e data
//
//   [riquadri]                              framed blocks side by side (the company, the customer, the
//   fonte as above                          document's data), of the first row of the source
//   riquadro: Titolo [| larghezza]          a new block with its caption; the widths are shares (1 each)
//   riga: {Via} {Numero}                    a line of the block, left out when it comes out empty
//   evidenza: {NominativoDocumenti}         the same in bold
//
//   [totali]                                a box of amounts on the right, of the first row of the source
//   fonte as above
//   riga: Imponibile | TotImponibile | euro a row, left out when its value is empty or a zero amount
//   evidenza: Totale | TotFattura | euro    a row in bold, always shown
//
//   [riepilogo-iva]                         the taxable amount and VAT of each VAT rate and nature, from the
//   fonte, titolo as above                  document lines of the source: their fields Um (the quantity),
//                                           ValoreUnitario, Sconto (percent), AliquotaIva, Natura (the
//                                           nature's code, empty for a taxed rate) and DescrizioneIva. Each
//                                           group's amounts are rounded to the cent once, over its lines'
//                                           unrounded values, as the documents' totals are; lines without a
//                                           quantity add nothing. Columns: the rate or nature, its
//                                           description, taxable amount, VAT and their sum; a totals row.
//
// A value is a field name or a template (report_format.h): "{Via} {Numero}", "{Data:data}", "[({Provincia})]",
// "{Natura/AliquotaIva:percentuale}" (the first of the fields that is not empty);
// "{ditta.RagSoc}" names the company's data and "{@Parametro}" the request's parameter.
#include <string>
#include <vector>

#include "apps/stampa/report_format.h"

namespace stampa {

enum class Allineamento { Automatico, Sinistra, Destra, Centro };

struct Colonna {
    std::string titolo;
    std::string modello;  // the template of the value
    std::string campo;    // the field, when the value is one field alone
    double larghezza = 1;
    Formato formato = Formato::Automatico;
    Allineamento allineamento = Allineamento::Automatico;
    bool evidenza = false;  // a line or row of a [riquadri] or [totali] section in bold
};

// A block of a [riquadri] section: its lines are in `righe` (modello, evidenza).
struct Riquadro {
    std::string titolo;
    double larghezza = 1;
    std::vector<Colonna> righe;
};

enum class TipoSezione { Elenco, Scheda, Testo, Firme, Riquadri, Totali, RiepilogoIva };

struct Sezione {
    TipoSezione tipo = TipoSezione::Elenco;
    int fonte = 0;  // 0 the main statement, 1 to 3 the sub-reports
    std::string titolo;
    std::vector<Colonna> colonne;  // an elenco's columns; a scheda's rows (titolo is the label)
    std::vector<std::string> ordina;
    std::string gruppo, titoloGruppo;
    std::vector<std::string> totali;
    std::string conteggio, vuoto;
    bool riporto = false;  // an elenco's running totals at the foot of each page and carried to the next
    bool tutte = false;
    std::vector<std::string> testi;  // paragraphs, or the captions of the signatures
    std::vector<Riquadro> riquadri;
};

// The fields a [riepilogo-iva] section reads from its source.
inline const std::vector<std::string> CampiRiepilogoIva = {"Um", "ValoreUnitario", "Sconto", "AliquotaIva", "Natura",
                                                           "DescrizioneIva"};

struct DefinizioneReport {
    std::string titolo, sottotitolo;
    bool orizzontale = false;
    double corpo = 9;
    bool perRiga = false;
    std::vector<Sezione> sezioni;
};

// Reads a definition; the name (of its file) goes into the messages. Throws ErroreReport naming the file and the
// line of the first fault.
DefinizioneReport LeggiDefinizione(const std::string& testo, const std::string& nome);

// Every field the definition names in the statement of the source (0 main, 1-3 sub-reports), in order; the
// company's fields and the request's parameter are not among them.
std::vector<std::string> CampiUsati(const DefinizioneReport& definizione, int fonte);

}  // namespace stampa
