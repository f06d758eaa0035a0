/*
 * Checks the dates typed for a period and builds two texts, the cash book query and the address of
 * a video page. MotivoPeriodoRifiutato strips the box's mask with TestoGrezzoData and has
 * dataIntera parse what is left. PrimaNotaDelPeriodo does not call that check itself, so it is up
 * to the caller to run it first.
 */
#include "shell/main_window_rules.h"

#include "platform/os/datetime.h"
#include "platform/os/format.h"
#include "shared/text_helpers.h"

namespace shell {

namespace {

// d/m/yyyy of a whole, possible date typed as dd/mm/yyyy; nullopt otherwise.
std::optional<os::DateParts> dataIntera(const std::string& mostrato) {
    const std::string grezzo = TestoGrezzoData(mostrato);
    if (grezzo.size() != 8 || grezzo.find(' ') != std::string::npos) return std::nullopt;
    // With only digits left, the std::stoi calls below cannot throw. For 05/03/2024 the text is
    // 05032024, giving day 5, month 3, year 2024.
    for (char c : grezzo)
        if (c < '0' || c > '9') return std::nullopt;
    const int giorno = std::stoi(grezzo.substr(0, 2));
    const int mese = std::stoi(grezzo.substr(2, 2));
    const int anno = std::stoi(grezzo.substr(4, 4));
    // The year always has four digits here, so 0024 would read as 24 and is refused.
    if (anno < 100 || !os::isValidDate(anno, mese, giorno)) return std::nullopt;
    return os::DateParts{.year = anno, .month = mese, .day = giorno};
}

}  // namespace

std::string TestoGrezzoData(const std::string& mostrato) {
    std::string grezzo;
    for (char c : mostrato) {
        if (c == '/') continue;
        // A placeholder becomes a blank instead of vanishing, so the digits keep their positions:
        // 5_/03/2024 gives "5 032024", which dataIntera refuses for its blank. An untouched box
        // gives only blanks, which the trimming below reduces to "".
        grezzo += c == '_' ? ' ' : c;
    }
    while (!grezzo.empty() && grezzo.back() == ' ') grezzo.pop_back();
    return grezzo;
}

std::optional<std::string> MotivoPeriodoRifiutato(const std::string& da, const std::string& a, bool stessoAnno) {
    // The first failure decides the message: both boxes are checked for being empty before either
    // date is parsed, and the years are compared only once both dates are valid.
    if (TestoGrezzoData(da).empty()) return "Attenzione E' necessario definire la data di inizio...";
    if (TestoGrezzoData(a).empty()) return "Attenzione E' necessario definire la data di fine...";
    const auto inizio = dataIntera(da);
    if (!inizio) return "Attenzione la data di inizio non è una data completa e valida (gg/mm/aaaa)...";
    const auto fine = dataIntera(a);
    if (!fine) return "Attenzione la data di fine non è una data completa e valida (gg/mm/aaaa)...";
    if (stessoAnno && inizio->year != fine->year)
        return "Attenzione E' necessario che la data di inizio e la data di fine abbiano lo stesso anno...";
    return std::nullopt;
}

namespace {

// The left joins keep movements that have no customer, supplier, payment method, bank or type.
// Access SQL wants the nested parentheses around successive joins.
const char* const selectPrimaNota =
    "SELECT finanzia.Data, finanzia.Operazione, Fornitor.Fornitore, Clienti.NominativoDocumenti as Cliente, "
    "finanzia.Entrata, finanzia.Uscita, finanzia.Note, finanzia.ID, ModPagamento.Descrizione AS ModPagamento, "
    "finanzia.Tipologia_ID, finanzia.Tipo, Bank.Id AS IdeBanca, Bank.Banca, Bank.Iban, TipologiaPrimaNota.Descrizione "
    "as Tipologia, finanzia.Fattura_ID, finanzia.Reparto FROM ((((finanzia LEFT JOIN Clienti ON finanzia.Cliente_id = Clienti.Id) LEFT "
    "JOIN Fornitor ON finanzia.Fornitore_id = Fornitor.Id) LEFT JOIN ModPagamento ON finanzia.ModPagamento_Id = "
    "ModPagamento.id) LEFT JOIN Bank ON finanzia.Banca_ID = Bank.Id) LEFT JOIN TipologiaPrimaNota ON "
    "finanzia.Tipologia_ID = TipologiaPrimaNota.Id";

}  // namespace

std::string PrimaNotaDelPeriodo(const std::string& da, const std::string& a) {
    // The end day whole: its rows of any hour.
    return std::string(selectPrimaNota) + " Where finanzia.Data >= #" + DataPerSql(da) + "# AND finanzia.Data <= #" +
           DataPerSql(a) + " 23.59.59# order by finanzia.Data desc, finanzia.Operazione";
}

std::string PaginaVideo(const std::string& sito, const std::string& file) {
    std::string pagina = sito;
    // The slash is added only when missing, and an empty sito gives a relative address. file is
    // appended as it is, without URL encoding.
    if (!pagina.empty() && pagina.back() != '/') pagina += '/';
    return pagina + "FilmatoLocale.php?Video=/Video/" + file;
}

}  // namespace shell
