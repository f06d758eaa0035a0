/*
 * Writes the blocks of a FatturaPA file that describe the company: the transmitter's id, the
 * seller, and other parties named in the company row. CedenteDaRiga first copies the row into a
 * Cedente, and ScriviCedente then writes that, so the writer does not depend on the row's column
 * names. Each child is appended last, so the order of the calls is the order of the elements in
 * the file and must follow the schema. A refused value is reported through Scrittura with its
 * field and card, and writing goes on, so one pass can report several.
 */
#include "fatturapa/seller.h"

#include <cmath>

namespace fatturapa {

void ScriviIdTrasmittente(Scrittura& w, Nodo n, const Riga& ditta, const std::string& scheda) {
    Nodo id = n.figlio("IdTrasmittente");
    w.testo(id, "IdPaese", ditta.testo("IdPaese"), Testo::Maiuscole2, 2, 2, "Nazione", scheda);
    // Only the tax code is put in capitals; the VAT number is passed as the row holds it.
    if (ditta.si("Trasmissione_CodFisc"))
        w.testo(id, "IdCodice", Maiuscolo(ditta.testo("CodFisc")), Testo::Base, 1, 28, "Codice fiscale", scheda);
    else
        w.testo(id, "IdCodice", ditta.testo("PIva"), Testo::Base, 1, 28, "Partita IVA", scheda);
}

Cedente CedenteDaRiga(const Riga& d) {
    Cedente c;
    c.paese = d.testo("IdPaese");
    c.partitaIva = d.testo("PIva");
    c.codiceFiscale = d.testo("CodFisc");
    c.denominazione = d.testo("RagSoc");
    c.nome = d.testo("Nome");
    c.cognome = d.testo("Cognome");
    c.titolo = d.testo("Titolo");
    c.eori = d.testo("CodEori");
    c.albo = d.testo("AlboProfessionale");
    c.provinciaAlbo = d.testo("ProvinciaAlbo");
    c.numeroAlbo = d.testo("NumeroIscrizioneAlbo");
    c.dataAlbo = d.data("DataIscrizioneAlbo");
    c.regimeFiscale = d.testo("RegimeFiscale");
    // The address takes its country from c.paese, so that must be filled before this line.
    c.sede = {d.testo("Via"), d.testo("Numero"), d.testo("CAP"), d.testo("Comune"), d.testo("Provincia"), c.paese};
    if (d.si("StabileOrganizzazione")) c.stabileOrganizzazione = StabileOrganizzazioneDaRiga(d);
    c.rea = d.si("Iscrizione_REA");
    c.reaUfficio = d.testo("Iscrizione_REA_Ufficio");
    c.reaNumero = d.testo("Iscrizione_REA_NumeroREA");
    // Null stays apart from zero: a null capital leaves the element out, while a capital of 0 is
    // written as "0.00".
    if (!d.nullo("Iscrizione_REA_CapitaleSociale")) c.capitaleSociale = d.numero("Iscrizione_REA_CapitaleSociale");
    c.reaSocioUnico = d.testo("Iscrizione_REA_SocioUnico");
    c.reaStatoLiquidazione = d.testo("Iscrizione_REA_StatoLiquidazione");
    c.contatti = d.si("Contatti");
    c.telefono = d.testo("Tel");
    c.fax = d.testo("Fax");
    c.email = d.testo("Email");
    c.riferimentoAmministrazione = d.testo("RiferimentoAmministrazione");
    return c;
}

void ScriviCedente(Scrittura& w, Nodo n, const Cedente& c, const SchedeCedente& schede) {
    // Problems in the seller's own data, head office and contacts point at this card; the
    // permanent establishment and the REA registration have cards of their own.
    const std::string& s = schede.scheda;
    Nodo da = n.figlio("DatiAnagrafici");
    w.idFiscale(da, c.paese, c.partitaIva, s);
    w.codiceFiscale(da, c.codiceFiscale, s);
    w.anagrafica(da, c.denominazione, c.nome, c.cognome, c.titolo, c.eori, s);
    w.opzionale(da, "AlboProfessionale", c.albo, Testo::Latino, 1, 60, "Albo professionale", s);
    w.opzionale(da, "ProvinciaAlbo", c.provinciaAlbo, Testo::Maiuscole2, 2, 2, "Provincia albo", s);
    w.opzionale(da, "NumeroIscrizioneAlbo", c.numeroAlbo, Testo::Base, 1, 60, "Numero iscrizione albo", s);
    if (c.dataAlbo) da.testo("DataIscrizioneAlbo", Data(*c.dataAlbo));
    // The code is written only when it is neither empty nor refused. The empty case is settled
    // first because regimeRifiutato expects a code; with no such function set, any non-empty code
    // is accepted.
    if (c.regimeFiscale.empty())
        w.problema("Regime fiscale", s, "è vuoto");
    else if (auto motivo = schede.regimeRifiutato ? schede.regimeRifiutato(c.regimeFiscale) : std::nullopt)
        w.problema("Regime fiscale", s, *motivo);
    else
        da.testo("RegimeFiscale", c.regimeFiscale);
    w.indirizzo(n.figlio("Sede"), c.sede, s);
    if (c.stabileOrganizzazione) w.indirizzo(n.figlio("StabileOrganizzazione"), *c.stabileOrganizzazione, schede.stabile);
    // The flag decides on the whole block: when it is off, whatever the REA fields hold is neither
    // checked nor written.
    if (c.rea) {
        const std::string& r = schede.rea;
        Nodo rea = n.figlio("IscrizioneREA");
        w.testo(rea, "Ufficio", c.reaUfficio, Testo::Maiuscole2, 2, 2, "Ufficio", r);
        w.testo(rea, "NumeroREA", c.reaNumero, Testo::Base, 1, 20, "Numero REA", r);
        // The limit of 1e11 is the first number with twelve whole digits: 99999999999.00 is
        // written, 100000000000.00 is reported.
        if (c.capitaleSociale) {
            // Amount2DecimalType: up to eleven whole digits.
            if (std::fabs(*c.capitaleSociale) < 1e11)
                rea.testo("CapitaleSociale", Importo(*c.capitaleSociale));
            else
                w.problema("Capitale sociale", r, "è troppo grande");
        }
        // May be left empty, unlike the liquidation state below, where an empty value is reported
        // like any other wrong one.
        if (!c.reaSocioUnico.empty()) {
            if (c.reaSocioUnico == "SU" || c.reaSocioUnico == "SM")
                rea.testo("SocioUnico", c.reaSocioUnico);
            else
                w.problema("Socio unico", r, "deve essere SU o SM");
        }
        if (c.reaStatoLiquidazione == "LS" || c.reaStatoLiquidazione == "LN")
            rea.testo("StatoLiquidazione", c.reaStatoLiquidazione);
        else
            w.problema("Stato liquidazione", r, "deve essere LS o LN");
    }
    if (c.contatti) {
        // The element is created before its fields are looked at, so the flag alone decides
        // whether it appears.
        Nodo k = n.figlio("Contatti");
        w.opzionale(k, "Telefono", c.telefono, Testo::Base, 5, 12, "Telefono", s);
        w.opzionale(k, "Fax", c.fax, Testo::Base, 5, 12, "Fax", s);
        w.opzionale(k, "Email", c.email, Testo::Email, 7, 256, "Email", s);
    }
    w.opzionale(n, "RiferimentoAmministrazione", c.riferimentoAmministrazione, Testo::Base, 1, 20,
                "Riferimento amministrazione", s);
}

void ScriviAnagraficaDitta(Scrittura& w, Nodo n, const Riga& ditta, const std::string& p, bool conIdFiscale,
                           const std::string& scheda) {
    // The prefix goes straight in front of each column name, so it must carry any separator
    // itself. With conIdFiscale off, the party's country and VAT columns are not read at all.
    Nodo da = n.figlio("DatiAnagrafici");
    if (conIdFiscale) w.idFiscale(da, ditta.testo(p + "IdPaese"), ditta.testo(p + "IdCodice"), scheda);
    w.codiceFiscale(da, ditta.testo(p + "CodiceFiscale"), scheda);
    w.anagrafica(da, ditta.testo(p + "Denominazione"), ditta.testo(p + "Nome"), ditta.testo(p + "Cognome"),
                 ditta.testo(p + "Titolo"), ditta.testo(p + "CodEORI"), scheda);
}

}  // namespace fatturapa
