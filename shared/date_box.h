#pragma once
// What a date box holds: the boxes with the mask "!99/99/0000;1;_" show their literals and a blank for each
// position not typed yet, so their text alone does not say whether a date was given.
#include <string>

enum class StatoData {
    Vuota,      // nothing typed
    Parziale,   // some positions typed, not all
    Completa,   // a whole day/month/year date
    NonValida,  // every position typed, but no such day
};

struct LetturaData {
    StatoData stato = StatoData::Vuota;
    // The date as typed (day/month/year) when complete; else the text with its blanks, for a message.
    std::string testo;
};

// Reads the text of a masked date box (or of a plain box holding a day/month/year date).
LetturaData LeggiCasellaData(const std::string& testo);

// The message for a box that holds a partial or impossible date; empty for an empty or complete one.
std::string MessaggioDataErrata(const LetturaData& data);
