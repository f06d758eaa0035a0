/*
 * Builds the parts that invoices share (names, tax identifiers, addresses, attachments) by adding
 * child elements to a node the caller supplies. Nearly every value goes through testo(), which has
 * Controlla() judge it and then either writes the accepted text or hands a message to the segnala_
 * callback. A refusal stops nothing, so one pass can gather several problems. The calls inside
 * each method follow the schema's element sequence and must keep that order.
 */
#include "fatturapa/writing.h"

#include <cctype>

namespace fatturapa {

std::string Maiuscolo(std::string s) {
    // The cast matters because toupper() is undefined for negative values, which the bytes of
    // accented UTF-8 letters can be.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

Indirizzo StabileOrganizzazioneDaRiga(const Riga& r) {
    const std::string p = "StabileOrganizzazione_";
    return {r.testo(p + "Indirizzo"), r.testo(p + "NumeroCivico"), r.testo(p + "CAP"),
            r.testo(p + "Comune"),    r.testo(p + "Provincia"),    r.testo(p + "Nazione")};
}

void Scrittura::problema(const std::string& campo, const std::string& scheda, const std::string& motivo) {
    segnala_("«" + campo + "» (" + scheda + ") " + motivo);
}

void Scrittura::testo(Nodo n, const char* el, const std::string& v, Testo t, int min, int max,
                      const std::string& campo, const std::string& scheda) {
    const Esito e = Controlla(v, t, min, max);
    if (e.errore) return problema(campo, scheda, *e.errore);
    // Writes the checked text rather than v, because the two can differ: a Latino street of 75
    // characters with max 60 goes out as its first 60, with no problem reported.
    n.testo(el, e.testo);
}

void Scrittura::opzionale(Nodo n, const char* el, const std::string& v, Testo t, int min, int max,
                          const std::string& campo, const std::string& scheda) {
    if (!v.empty()) testo(n, el, v, t, min, max, campo, scheda);
}

void Scrittura::anagrafica(Nodo parent, const std::string& denominazione, const std::string& nome,
                           const std::string& cognome, const std::string& titolo, const std::string& eori,
                           const std::string& scheda) {
    const std::string& campoDenominazione = regole_.campoDenominazione;
    Nodo a = parent.figlio("Anagrafica");
    if (!denominazione.empty()) {
        testo(a, "Denominazione", denominazione, Testo::Latino, 1, 80, campoDenominazione, scheda);
        return;
    }
    // With no company name both parts of the personal name are needed; a single problem is
    // reported, under the company-name field.
    if (nome.empty() || cognome.empty()) {
        problema(campoDenominazione, scheda, "è vuota e manca il nome o il cognome");
        return;
    }
    testo(a, "Nome", nome, Testo::Latino, 1, 60, "Nome", scheda);
    testo(a, "Cognome", cognome, Testo::Latino, 1, 60, "Cognome", scheda);
    opzionale(a, "Titolo", titolo, Testo::Base, 2, 10, "Titolo", scheda);
    opzionale(a, "CodEORI", eori, Testo::Base, 13, 17, "Codice EORI", scheda);
}

void Scrittura::idFiscale(Nodo n, const std::string& paese, const std::string& codice, const std::string& scheda,
                          const std::string& campoCodice) {
    Nodo id = n.figlio("IdFiscaleIVA");
    testo(id, "IdPaese", paese, Testo::Maiuscole2, 2, 2, "Nazione", scheda);
    testo(id, "IdCodice", codice, Testo::Base, 1, 28, campoCodice, scheda);
}

void Scrittura::codiceFiscale(Nodo n, const std::string& cf, const std::string& scheda) {
    // Capitals come first because the check accepts no small letters.
    if (!cf.empty()) testo(n, "CodiceFiscale", Maiuscolo(cf), Testo::CodiceFiscale, 11, 16, "Codice fiscale", scheda);
}

void Scrittura::indirizzo(Nodo n, const Indirizzo& a, const std::string& scheda) {
    // The comparison is exact, so an empty or small-letter "it" country also counts as foreign
    // here; the Nazione check below then refuses it.
    const bool libero = regole_.esteroLibero && a.nazione != "IT";
    testo(n, "Indirizzo", a.via, Testo::Latino, 1, 60, "Indirizzo", scheda);
    opzionale(n, "NumeroCivico", a.numero, Testo::Base, 1, 8, "Numero civico", scheda);
    // A foreign code that happens to have five digits, such as "75001", is kept; "SW1A 1AA" or an
    // empty one becomes "00000".
    if (libero && Controlla(a.cap, Testo::Cap).errore)
        n.testo("CAP", "00000");
    else
        testo(n, "CAP", a.cap, Testo::Cap, 5, 5, "CAP", scheda);
    testo(n, "Comune", a.comune, Testo::Latino, 1, 60, "Comune", scheda);
    // For a free foreign address "NY" is written and "Bavaria" is dropped without a problem;
    // otherwise "Bavaria" is reported.
    if (!(libero && Controlla(a.provincia, Testo::Maiuscole2).errore))
        opzionale(n, "Provincia", a.provincia, Testo::Maiuscole2, 2, 2, "Provincia", scheda);
    testo(n, "Nazione", a.nazione, Testo::Maiuscole2, 2, 2, "Nazione", scheda);
}

void Scrittura::allegato(Nodo body, const Riga& a, const std::string& base64, const std::string& scheda,
                         const std::string& campoNome) {
    Nodo al = body.figlio("Allegati");
    testo(al, "NomeAttachment", a.testo("NomeAttachment"), Testo::Latino, 1, 60, campoNome, scheda);
    opzionale(al, "AlgoritmoCompressione", a.testo("AlgoritmoCompressione"), Testo::Base, 1, 10,
              "Algoritmo compressione", scheda);
    opzionale(al, "FormatoAttachment", a.testo("FormatoAttachment"), Testo::Base, 1, 10, "Formato", scheda);
    opzionale(al, "DescrizioneAttachment", a.testo("DescrizioneAttachment"), Testo::Latino, 1, 100, "Descrizione",
              scheda);
    // The content bypasses Controlla(), so the caller must pass valid Base64.
    al.testo("Attachment", base64);
}

}  // namespace fatturapa
