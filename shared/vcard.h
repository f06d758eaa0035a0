#pragma once
// vCard 4.0 exchange of contacts: the record of one contact, the text of one card, and the reading of a file of
// cards written by this program or by another one. Files are UTF-8.
#include <array>
#include <string>
#include <vector>

// One contact: 48 texts, empty unless set; which columns go into which slot is the callers' business.
struct ContattoVCard {
    enum Campo {
        Cognome = 0,
        Nome = 1,
        AltriNomi = 2,
        PrefissoNome = 3,
        SuffissoNome = 4,
        Organizzazione = 5,
        Titolo = 6,
        Foto = 7,
        TelefonoCasa1 = 8,
        TelefonoCasa2 = 9,
        FaxCasa = 10,
        TelefonoLavoro1 = 11,
        TelefonoLavoro2 = 12,
        FaxLavoro = 13,
        CellulareCasa1 = 14,
        CellulareCasa2 = 15,
        CellulareLavoro1 = 16,
        CellulareLavoro2 = 17,
        EmailCasa1 = 18,  // to 21
        EmailLavoro1 = 22,  // to 25
        UrlCasa = 26,
        UrlLavoro = 27,
        ViaCasa = 28,
        ViaLavoro = 29,
        Indirizzo5Casa = 30,  // the address's fifth component: the callers keep the postal code there
        Indirizzo5Lavoro = 31,
        LocalitaCasa = 32,
        LocalitaLavoro = 33,
        NumeroCasa = 34,  // written after the street as " N°" and the number
        NumeroLavoro = 35,
        Indirizzo6Casa = 36,
        Indirizzo6Lavoro = 37,
        Etichetta = 38,
        Uid = 39,         // the callers' prefix and key
        UidInizio = 40,   // written before slot 39
        Note = 41,
        Ruolo = 42,
        Revisione = 43,   // a date without time
        Compleanno = 44,  // a date without time
        Chiave = 45,
        Geo = 46,
        Categorie = 47,
    };
    std::array<std::string, 48> campi;
    std::string& operator[](int campo) { return campi.at(static_cast<size_t>(campo)); }
    const std::string& operator[](int campo) const { return campi.at(static_cast<size_t>(campo)); }
    friend bool operator==(const ContattoVCard&, const ContattoVCard&) = default;
};

// The text of one card, starting with a line break so that cards written one after another are apart; lines
// end with LF. Only the slots that are set are written (an address when any of its parts is). In a value ";" becomes "," (the home web address loses
// ";" and ","), a backslash is doubled and a line break is written as "\n", so no value can end its line.
std::string EsportaVCard(ContattoVCard contatto);

// The cards of a file, in file order; empty when the file is missing or holds no card. The file may be UTF-8
// (as vCard 4.0 requires) or, from older programs, one byte per character; CR LF or LF line ends; folded lines;
// values escaped with backslashes. Throws std::system_error when the file exists but cannot be read.
std::vector<ContattoVCard> ImportaVCard(const std::string& nomeFile);
// The same over a file's text.
std::vector<ContattoVCard> LeggiVCard(std::string testo);
