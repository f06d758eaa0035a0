// Reading a vCard file of many contacts, next to a floor that only walks the same text line by line and copies
// each line: the reading must grow with the file as the floor does (not with its square).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "shared/vcard.h"

namespace {

std::string cards(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Rossi;Mario " + std::to_string(i) +
                ";;;\r\nFN:Mario Rossi\r\nORG:Onoranze " + std::to_string(i) +
                "\r\nTEL;TYPE=HOME,VOICE:051 123456\r\nEMAIL;TYPE=WORK:mario@example.it\r\n"
                "ADR;TYPE=HOME:;;Via Roma\\, 1;Bologna;40121;;Italia\r\nNOTE:una nota\r\nEND:VCARD\r\n";
    return text;
}

void BM_LeggiVCard(benchmark::State& state) {
    const std::string text = cards(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<ContattoVCard> read = LeggiVCard(text);
        benchmark::DoNotOptimize(read.data());
    }
    state.SetComplexityN(state.range(0));
}

// The floor: the lines of the same text, each copied once.
void BM_FloorLines(benchmark::State& state) {
    const std::string text = cards(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::string> lines;
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = std::min(text.find('\n', start), text.size());
            lines.emplace_back(text, start, end - start);
            start = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_LeggiVCard)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_FloorLines)->RangeMultiplier(4)->Range(1000, 64000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK_MAIN();
