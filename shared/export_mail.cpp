#include "shared/export_mail.h"

#include <cctype>

#include "platform/os/files.h"
#include "platform/os/system_info.h"
#include "shared/TfrmEmail.h"
#include "shared/Tform_DB.h"
#include "shared/text_helpers.h"

std::string FileEsportazioneDocumento(const std::string& prefisso, const std::string& numero, int anno) {
    db::Query& opzioni = form_DB->TableOpzioni;
    const std::string cartella = opzioni.fieldByName("CartellaEsportazioneDocumenti").asString();
    std::string percorso = !cartella.empty() && os::folderExists(cartella) ? AggiungiSeparatore(cartella)
                                                                            : os::programFolder();
    // The extension names a format; nothing in it may lead the file into another folder.
    std::string estensione;
    for (char c : opzioni.fieldByName("EstensioneEsportazione").asString())
        if (std::isalnum(static_cast<unsigned char>(c))) estensione += c;
    // Options that name no format (a new archive) export a PDF.
    if (estensione.empty()) estensione = "pdf";
    return percorso + prefisso + numero + "_" + std::to_string(anno) + "." + estensione;
}

std::string EmailCliente(long long idCliente) {
    db::Query cliente(&form_DB->Connessione);
    cliente.sql.setText("select EMail from Clienti where Id = :cliente");
    cliente.bind("cliente", idCliente);
    cliente.open();
    return cliente.isEmpty() ? std::string() : cliente.fieldByName("EMail").asString();
}

void EsportaEInviaDocumento(int codice, const std::string& file, const std::string& oggetto,
                            const std::string& destinatario) {
    struct FineEsportazione {
        ~FineEsportazione() { ModalitaEsportazione = false; }
    } fine;
    // An earlier export under the same name would otherwise go out in place of one that failed.
    os::deleteFile(file);
    ModalitaEsportazione = true;
    FileDocumentoEsportato = file;
    CodiceStampa = codice;
    // The request tells the user itself when the report program could not write the file.
    const bool esportato = form_DB->Button2Click();
    ModalitaEsportazione = false;
    if (!esportato) return;
    if (!os::fileExists(file)) {
        form_DB->application().messageBox("Il documento non è stato esportato:\n" + file, "Messaggio di Avviso",
                                          ui::MB_OK | ui::MB_ICONWARNING);
        return;
    }
    frmEmail->BitBtn1Click();  // Azzera: recipients, attachments, subject and text emptied
    frmEmail->txtOggetto.setText(oggetto);
    frmEmail->txtAllegati.addItem(file);
    if (!destinatario.empty()) frmEmail->txtDestinatario.addItem(destinatario);
    frmEmail->showModal();
}
