#include "shared/scanner.h"

#include <gtest/gtest.h>

#include <sane/sane.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/os/system_info.h"
#include "platform/ui/application.h"
#include "platform/ui/test_back_end.h"
#include "shared/TfrmAcquisizione.h"
#include "shared/TfrmSceltaScanner.h"

namespace {

// SANE's own test device, configured in a folder beside the test program: SANE_CONFIG_DIR names it, its
// dll.conf loads the test back end alone and test.conf sets the device up (490 x 150 pixels at 254 dpi unless
// changed). SANE reads the folder's name once per process, so every case of a process uses the same folder.
class Scanner : public ::testing::Test {
protected:
    Scanner() {
        std::filesystem::create_directories(folder);
        ::setenv("SANE_CONFIG_DIR", folder.c_str(), 1);
        configure("");
    }
    ~Scanner() override {
        ScaricaTwain();
        EXPECT_TRUE(backEnd.unmet().empty());
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Writes the configuration and starts the scanner service afresh on it.
    void configure(const std::string& settings, int devices = 1, bool backEndInstalled = true) {
        ScaricaTwain();
        std::ofstream(folder / "dll.conf") << (backEndInstalled ? "test\n" : "");
        std::ofstream(folder / "test.conf") << "number_of_devices " << devices
                                            << "\nresolution 254\nbr_x 49\nbr_y 15\n" << settings;
        ASSERT_TRUE(CaricaTwain());
    }
    static std::uint32_t word(const std::vector<unsigned char>& b, size_t at, int bytes = 4) {
        std::uint32_t v = 0;
        for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | b[at + k];
        return v;
    }
    // Blue, green, red of a pixel, the row counted in the bitmap's order (bottom first).
    static std::array<int, 3> pixel(const std::vector<unsigned char>& dib, int storedRow, int x) {
        const size_t at = 40 + static_cast<size_t>(storedRow) * 1472 + 3 * x;
        return {dib[at], dib[at + 1], dib[at + 2]};
    }
    void expectError(const std::string& message) {
        backEnd.expectMessage(message, ui::IDOK, "Messaggio di avviso");
        EXPECT_TRUE(AcquisisciImmagineTwain(window).empty());
    }

    // One folder per process: the cases run side by side in processes of their own, each writing its settings.
    const std::filesystem::path folder = os::programFolder() + "sane-" + std::to_string(::getpid());
    ui::test::TestBackEnd backEnd;
    ui::Application app{backEnd};
    ui::Form window{app, "frmOpzioni"};
};

TEST_F(Scanner, EveryKindOfImageComesBackAsA24BitBitmapOfTheScannedSize) {
    struct Case {
        const char* settings;
        int value;
    };
    const Case cases[] = {
        {"mode Gray\ndepth 8\ntest-picture \"Solid black\"\n", 0},
        {"mode Gray\ndepth 8\ntest-picture \"Solid white\"\n", 255},
        {"mode Gray\ndepth 1\ntest-picture \"Solid black\"\n", 0},
        {"mode Gray\ndepth 1\ntest-picture \"Solid white\"\n", 255},
        {"mode Gray\ndepth 16\ntest-picture \"Solid white\"\n", 255},
        {"mode Color\ndepth 8\ntest-picture \"Solid white\"\n", 255},
        {"mode Color\ndepth 16\ntest-picture \"Solid black\"\n", 0},
        {"mode Color\ndepth 8\nthree-pass true\ntest-picture \"Solid white\"\n", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        configure(c.settings);
        const EsitoScansione e = ScansionaDa("test:0");
        ASSERT_EQ(e.errore, "");
        const std::vector<unsigned char>& dib = e.immagine;
        ASSERT_EQ(dib.size(), 40u + 1472u * 150u);  // 490 pixels of 3 bytes, padded to 1472
        EXPECT_EQ(word(dib, 0), 40u);
        EXPECT_EQ(word(dib, 4), 490u);
        EXPECT_EQ(word(dib, 8), 150u);
        EXPECT_EQ(word(dib, 12, 2), 1u);
        EXPECT_EQ(word(dib, 14, 2), 24u);
        EXPECT_EQ(word(dib, 16), 0u);
        EXPECT_EQ(word(dib, 20), 1472u * 150u);
        EXPECT_EQ(word(dib, 24), 10000u);  // 254 dots per inch
        int wrong = 0;
        for (int y = 0; y < 150; ++y) {
            for (int x = 0; x < 490; ++x)
                if (pixel(dib, y, x) != std::array<int, 3>{c.value, c.value, c.value}) ++wrong;
            if (dib[40 + y * 1472 + 1470] != 0 || dib[40 + y * 1472 + 1471] != 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Scanner, TheTopRowOfTheImageIsTheLastRowOfTheBitmap) {
    // The test device's grid starts with a white square at the top left, black to its right and below.
    configure("mode Gray\ndepth 8\ntest-picture \"Grid\"\n");
    const EsitoScansione e = ScansionaDa("test:0");
    ASSERT_EQ(e.errore, "");
    EXPECT_EQ(pixel(e.immagine, 149, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(pixel(e.immagine, 149, 100), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixel(e.immagine, 0, 0), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(Scanner, OneDeviceScansAtOnceAndTheWindowNamesIt) {
    std::string shown;
    backEnd.onProcessMessages = [&] {
        if (auto* w = dynamic_cast<TfrmAcquisizione*>(app.findForm("frmAcquisizione"))) shown = w->lblStato.caption();
    };
    const std::vector<unsigned char> dib = AcquisisciImmagineTwain(window);
    EXPECT_EQ(dib.size(), 40u + 1472u * 150u);
    EXPECT_EQ(shown, "Acquisizione dallo scanner Noname frontend-tester (test:0) in corso...");
    EXPECT_EQ(app.findForm("frmAcquisizione"), nullptr);
}

TEST_F(Scanner, WithTwoDevicesTheFirstAcquisitionAsksWhichOne) {
    configure("", 2);
    // The second device is in use by someone else.
    SANE_Handle other = nullptr;
    ASSERT_EQ(sane_open("test:1", &other), SANE_STATUS_GOOD);

    // Cancelled: nothing chosen, so the next acquisition asks again.
    std::vector<std::string> offered;
    backEnd.onModal("frmSceltaScanner", [&](ui::Form& f) {
        auto& choice = dynamic_cast<TfrmSceltaScanner&>(f);
        offered = choice.lstScanner.items();
        EXPECT_EQ(choice.lstScanner.itemIndex(), 0);
        ui::test::click(choice.btnAnnulla);
    });
    expectError("Acquisizione annullata.");
    EXPECT_EQ(offered, (std::vector<std::string>{"Noname frontend-tester (test:0)",
                                                 "Noname frontend-tester (test:1)"}));

    backEnd.onModal("frmSceltaScanner", [&](ui::Form& f) {
        auto& choice = dynamic_cast<TfrmSceltaScanner&>(f);
        choice.lstScanner.userChoose(1);
        ui::test::click(choice.btnScegli);
    });
    expectError("Acquisizione non riuscita.\nLo scanner è occupato: forse lo sta usando un altro programma.");

    // The choice holds for the rest of the run: no question, the same device.
    backEnd.onModal("frmSceltaScanner", {});
    expectError("Acquisizione non riuscita.\nLo scanner è occupato: forse lo sta usando un altro programma.");
    sane_close(other);
    EXPECT_EQ(AcquisisciImmagineTwain(window).size(), 40u + 1472u * 150u);
}

TEST_F(Scanner, WithoutADeviceTheUserIsTold) {
    configure("", 1, false);
    expectError("Nessuno scanner disponibile: controllare che sia acceso, collegato e installato.");
}

// The statuses a device ends a scan with. They are not produced through the test device: its reader thread,
// cancelled while it is starting, can deadlock inside the C library.
TEST(ScannerFailures, EveryStatusIsToldToTheUser) {
    const std::pair<SANE_Status, const char*> cases[] = {
        {SANE_STATUS_JAMMED, "Acquisizione non riuscita.\nLa carta si è inceppata nello scanner."},
        {SANE_STATUS_NO_DOCS, "Acquisizione non riuscita.\nNello scanner non c'è nessun documento."},
        {SANE_STATUS_COVER_OPEN, "Acquisizione non riuscita.\nIl coperchio dello scanner è aperto."},
        {SANE_STATUS_IO_ERROR, "Acquisizione non riuscita.\nErrore di comunicazione con lo scanner."},
        {SANE_STATUS_DEVICE_BUSY,
         "Acquisizione non riuscita.\nLo scanner è occupato: forse lo sta usando un altro programma."},
        {SANE_STATUS_CANCELLED, "Acquisizione annullata."},
    };
    for (const auto& [status, message] : cases) EXPECT_EQ(MotivoScansioneNonRiuscita(status), message) << status;
}

TEST_F(Scanner, AnnullaStopsTheScan) {
    configure("read-limit true\nread-limit-size 1024\n");
    int calls = 0;
    backEnd.onProcessMessages = [&] {
        auto* w = dynamic_cast<TfrmAcquisizione*>(app.findForm("frmAcquisizione"));
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->close());
        if (++calls == 3) ui::test::click(w->btnAnnulla);
    };
    expectError("Acquisizione annullata.");
    EXPECT_EQ(calls, 3);
    backEnd.onProcessMessages = nullptr;
    // The device is free again.
    EXPECT_EQ(AcquisisciImmagineTwain(window).size(), 40u + 1472u * 150u);
}

}  // namespace
