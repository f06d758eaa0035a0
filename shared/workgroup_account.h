#pragma once
// The workgroup account of the installation, which every program of the suite uses to open its archives, and
// the connection string that carries it.
#include <string>

// The workgroup account that opens the archive.
struct AccountGruppoLavoro {
    std::string utente = "Admin";
    std::string password;
};
// $XDG_CONFIG_HOME/quiescia/workgroup (else ~/.config/quiescia/workgroup).
std::string PercorsoAccountGruppoLavoro();
// The account of the settings file (user name on the first line, the password protected on the second); the
// default account when the file does not exist. Throws std::runtime_error when the file is open to other users
// or its password cannot be read back.
AccountGruppoLavoro LeggiAccountGruppoLavoro();
// Writes the settings file with mode 0600, the password protected.
void ScriviAccountGruppoLavoro(const AccountGruppoLavoro& account);

std::string CostruisciStringaConnessione(const std::string& percorsoDatabase, const AccountGruppoLavoro& account);
