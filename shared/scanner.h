#pragma once
// One image from a scanner or camera, through the system's scanner service (SANE). The first acquisition of a
// run asks which device to use when there are several; every failure is told to the user.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/form.h"

// True when the scanner service is ready; it is started once per run.
bool CaricaTwain();
// Ends the scanner service and forgets the chosen device (at the end of the program).
void ScaricaTwain();

// One image as a packed device-independent bitmap: the 40-byte bitmap info header, then the pixel rows, 24 bits
// per pixel (blue, green, red), bottom row first, each row padded to a multiple of 4 bytes; no colour table, so
// the rows follow the header directly. Empty when no image came, after telling the user why. The window is the
// one the acquisition was asked from.
std::vector<unsigned char> AcquisisciImmagineTwain(ui::Form& finestra);

// The devices the scanner service offers.
struct DispositivoScanner {
    std::string nome;         // the service's name of the device ("test:0", "genesys:libusb:001:004")
    std::string descrizione;  // maker and model, as the user knows it
};
std::vector<DispositivoScanner> ElencoScanner();

struct EsitoScansione {
    std::vector<unsigned char> immagine;  // the bitmap, as AcquisisciImmagineTwain returns it
    bool annullata = false;
    bool dispositivoAssente = false;      // the device is no longer there
    std::string errore;                   // why no image came, in Italian
};
// What the user is told when the scanner service ends a scan with this status (a SANE_Status).
std::string MotivoScansioneNonRiuscita(int statoServizio);
// Scans one image from the device; `prosegui` is asked while the scan runs, and false stops it.
EsitoScansione ScansionaDa(const std::string& dispositivo, const std::function<bool()>& prosegui = {});

// The bitmap of an image given as rows of 8-bit red, green, blue samples, top row first.
std::vector<unsigned char> BitmapDaRgb(int larghezza, int altezza, const std::vector<unsigned char>& rgb,
                                       int puntiPerPollice);
