#pragma once
// The rules behind the main window's history and due-date tabs, as plain functions over texts.
#include <optional>
#include <string>

namespace shell {

// The characters typed into a "!99/99/0000;1;_" date box, without its slashes and trailing blanks: "" when nothing
// was typed, eight characters (ddmmyyyy) for a whole date.
std::string TestoGrezzoData(const std::string& mostrato);

// Why the period of the history tab may not be used, or nullopt when it may. The texts are as typed in the two
// boxes (dd/mm/yyyy); `stessoAnno` asks for both dates in one calendar year.
std::optional<std::string> MotivoPeriodoRifiutato(const std::string& da, const std::string& a, bool stessoAnno);

// The cash book of a period, newest first, its last day whole (with the department, which the cash-book list shows).
std::string PrimaNotaDelPeriodo(const std::string& da, const std::string& a);

// The tutorial page that plays a video from the server.
std::string PaginaVideo(const std::string& sito, const std::string& file);

}  // namespace shell
