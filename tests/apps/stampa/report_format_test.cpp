/*
 * Compares the text produced by the formatting functions with the expected Italian text.
 * EspandiModello splits a template into fixed text, optional parts and fields, and gets each
 * field's text from a callback; the callback here looks in a small map and hands the value to
 * FormattaValore. CampiDelModello reads the same syntax without a callback and returns the field
 * names. Malformed templates must end in ErroreReport.
 */
#include "apps/stampa/report_format.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/os/datetime.h"

namespace {

using stampa::Formato;

TEST(ReportFormat, ItalianNumbers) {
    // Halves round away from zero (0.125 gives 0,13 and 0.5 gives 1), and a carry can add a
    // thousands point, as 999.995 becomes 1.000,00. A negative value that rounds to zero loses its
    // minus sign. 21474836.47 is 2147483647 hundredths, the largest signed 32-bit integer, and the
    // two amounts after it go beyond that range.
    struct Case {
        double valore;
        int decimali;
        const char* testo;
    } cases[] = {
        {1234.5, 2, "1.234,50"},   {1234567.891, 2, "1.234.567,89"}, {-1506.09, 2, "-1.506,09"},
        {0.125, 2, "0,13"},        {-0.001, 2, "0,00"},              {999.995, 2, "1.000,00"},
        {12, 0, "12"},             {0.5, 0, "1"},                    {100, 2, "100,00"},
        {21474836.47, 2, "21.474.836,47"}, {21858329.77, 2, "21.858.329,77"}, {99999999999.99, 2, "99.999.999.999,99"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.testo);
        EXPECT_EQ(stampa::NumeroItaliano(c.valore, c.decimali), c.testo);
    }
}

TEST(ReportFormat, ValuesByFormatAndByColumnKind) {
    // The same day without and with a time. At exactly midnight DataOra leaves the time out, so
    // giorno prints as a plain date.
    const db::Value giorno(os::encodeDate(2024, 3, 5));
    const db::Value momento(os::encodeDateTime(2024, 3, 5, 14, 30, 0));
    struct Case {
        const char* name;
        db::Value valore;
        Formato formato;
        // The column's type, which Automatico needs to choose a form: Double and Currency get two
        // decimals, Counter stays a plain integer, YesNo becomes Sì or No. With Numero the value
        // itself decides: 3.0 has no decimals, 2.5 is filled up to two, and 1234.56789 is rounded
        // to four. Null gives an empty text and a text value passes unchanged, even under Euro.
        std::optional<db::JetType> tipo;
        std::string testo;
    } cases[] = {
        {"null", db::Value(), Formato::Euro, db::JetType::Double, ""},
        {"euro", db::Value(1506.09), Formato::Euro, std::nullopt, "1.506,09"},
        {"number with a fraction", db::Value(2.5), Formato::Numero, std::nullopt, "2,50"},
        {"number of three decimals", db::Value(0.125), Formato::Numero, std::nullopt, "0,125"},
        {"whole number", db::Value(3.0), Formato::Numero, std::nullopt, "3"},
        {"number of four decimals", db::Value(1234.56789), Formato::Numero, std::nullopt, "1.234,5679"},
        {"percentage", db::Value(22.0), Formato::Percentuale, std::nullopt, "22%"},
        {"percentage with decimals", db::Value(10.5), Formato::Percentuale, std::nullopt, "10,5%"},
        {"integer without thousands point", db::Value(2024), Formato::Intero, std::nullopt, "2024"},
        {"date", momento, Formato::Data, std::nullopt, "05/03/2024"},
        {"date and time", momento, Formato::DataOra, std::nullopt, "05/03/2024 14:30"},
        {"date and time at midnight", giorno, Formato::DataOra, std::nullopt, "05/03/2024"},
        {"time", momento, Formato::Ora, std::nullopt, "14:30"},
        {"yes", db::Value(1), Formato::SiNo, std::nullopt, "Sì"},
        {"no", db::Value(0), Formato::SiNo, std::nullopt, "No"},
        {"automatic yes/no column", db::Value(1), Formato::Automatico, db::JetType::YesNo, "Sì"},
        {"automatic date column", giorno, Formato::Automatico, db::JetType::DateTime, "05/03/2024"},
        {"automatic double column", db::Value(115.9), Formato::Automatico, db::JetType::Double, "115,90"},
        {"automatic currency column", db::Value(115.9), Formato::Automatico, db::JetType::Currency, "115,90"},
        {"automatic key column", db::Value(12345), Formato::Automatico, db::JetType::Counter, "12345"},
        {"automatic text", db::Value("Rossi Mario"), Formato::Automatico, db::JetType::Text, "Rossi Mario"},
        {"a text where a number is asked", db::Value("n.d."), Formato::Euro, std::nullopt, "n.d."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stampa::FormattaValore(c.valore, c.formato, c.tipo), c.testo);
    }
}

TEST(ReportFormat, NumbersLineUpOnTheRight) {
    EXPECT_TRUE(stampa::AllineatoADestra(Formato::Euro, std::nullopt));
    EXPECT_TRUE(stampa::AllineatoADestra(Formato::Automatico, db::JetType::Double));
    EXPECT_FALSE(stampa::AllineatoADestra(Formato::Automatico, db::JetType::Text));
    EXPECT_FALSE(stampa::AllineatoADestra(Formato::Data, std::nullopt));
    // Without a column type Automatico has nothing that marks the value as a number, so it stays
    // on the left.
    EXPECT_FALSE(stampa::AllineatoADestra(Formato::Automatico, std::nullopt));
}

TEST(ReportFormat, TemplatesTakeFieldsAndLeaveOutEmptyParts) {
    const std::map<std::string, db::Value> riga = {
        {"Via", db::Value("Via Roma")}, {"Numero", db::Value("5")},  {"Cap", db::Value("20100")},
        {"Citta", db::Value("Milano")}, {"Provincia", db::Value()},  {"Totale", db::Value(1234.5)},
        {"Data", db::Value(os::encodeDate(2024, 3, 5))},             {"Vuoto", db::Value("")},
        {"Si", db::Value(true)},        {"No", db::Value(false)},    {"Zero", db::Value(0.0)},
    };
    // The two kinds of "nothing" must stay apart: nullopt means the field does not exist and makes
    // the template fail, while a null value such as Provincia gives an empty string, which drops
    // the optional part around it.
    const stampa::CercaCampo cerca = [&](std::string_view campo, Formato f) -> std::optional<std::string> {
        const auto it = riga.find(std::string(campo));
        if (it == riga.end()) return std::nullopt;
        return stampa::FormattaValore(it->second, f);
    };
    // An optional part goes when its field is empty, but one with fixed text alone stays. Outside
    // the brackets fixed text is kept, so "{Vuoto}, {Citta}" still prints its comma. Runs of
    // blanks shrink to one and blanks before punctuation go: "{Via}   {Vuoto}  ,  {Citta} ." gives
    // "Via Roma, Milano.". After [? a null, a false or a zero drops the part.
    struct Case {
        const char* modello;
        const char* testo;
    } cases[] = {
        {"{Via} {Numero}", "Via Roma 5"},
        {"{Cap} {Citta}[ ({Provincia})]", "20100 Milano"},
        {"[{Vuoto} ]{Citta}", "Milano"},
        {"{Vuoto}, {Citta}", ", Milano"},
        {"Totale {Totale:euro} al {Data:data}", "Totale 1.234,50 al 05/03/2024"},
        {"[n. {Numero}][ del {Provincia}]", "n. 5"},
        {"[Provincia: {Provincia}][ testo fisso]", "testo fisso"},
        {"{Via}   {Vuoto}  ,  {Citta} .", "Via Roma, Milano."},
        {"{Via}[\\n{Vuoto}][\\n{Citta}]", "Via Roma\nMilano"},
        {"\\{non un campo\\} \\[non una parte\\] \\\\", "{non un campo} [non una parte] \\"},
        // The first of the fields that is not empty.
        {"{Provincia/Citta}", "Milano"},
        {"{Vuoto/Provincia/Totale:euro}", "1.234,50"},
        {"{Via/Citta}", "Via Roma"},
        {"[({Vuoto/Provincia})]", ""},
        // A part kept only when its field is true.
        {"[?Si Scissione dei pagamenti]", "Scissione dei pagamenti"},
        {"[?No Scissione dei pagamenti]", ""},
        {"[?Provincia n.d.]{Citta}", "Milano"},
        {"[?Totale Totale {Totale:euro}]", "Totale 1.234,50"},
        {"[?Zero Totale {Totale:euro}]", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modello);
        EXPECT_EQ(stampa::EspandiModello(c.modello, cerca), c.testo);
    }
    // "{Via/Manca}" is refused although Via has a value, so an unknown alternative is found even
    // when it would not be printed.
    for (const char* sbagliato : {"{Manca}", "{Via", "Via}", "[{Via}", "{Via}]", "{Totale:valuta}", "{}", "{Via/}", "{Via/Manca}", "[?Manca x]", "[? x]", "[?Si x"}) {
        SCOPED_TRACE(sbagliato);
        EXPECT_THROW(stampa::EspandiModello(sbagliato, cerca), stampa::ErroreReport);
    }
    // Optional parts nest up to 64 deep; deeper, and 50.000 deep, the template is refused, not the stack.
    const auto annidati = [](int n) { return std::string(n, '[') + "{Via}" + std::string(n, ']'); };
    EXPECT_EQ(stampa::EspandiModello(annidati(64), cerca), "Via Roma");
    // 65 is the first depth over the limit.
    for (int n : {65, 50000}) {
        EXPECT_THROW(stampa::EspandiModello(annidati(n), cerca), stampa::ErroreReport) << n;
        EXPECT_THROW(stampa::CampiDelModello(annidati(n)), stampa::ErroreReport) << n;
        // Opening brackets alone, with no field and no closing one, must also end in the
        // exception.
        EXPECT_THROW(stampa::CampiDelModello(std::string(n, '[')), stampa::ErroreReport) << n;
    }
    // Names come in the order of the text, without their formats, and include those in optional
    // parts and each alternative of a slash list.
    EXPECT_EQ(stampa::CampiDelModello("{Cap} {Citta}[ ({Provincia:testo})] {Natura/AliquotaIva:percentuale}"),
              (std::vector<std::string>{"Cap", "Citta", "Provincia", "Natura", "AliquotaIva"}));
    // The field after [? counts as used, since its value is needed to decide whether the part
    // stays.
    EXPECT_EQ(stampa::CampiDelModello("[?ScissionePagamenti IVA versata dal cliente {Nota}]"),
              (std::vector<std::string>{"ScissionePagamenti", "Nota"}));
}

}  // namespace
