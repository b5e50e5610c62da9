#include "ui/tools/ConfigTools.h"

namespace {

struct Candidate {
    const char* programa;
    QStringList argumentos;
};

struct Item {
    const char* texto;
    const char* icone;
    QList<Candidate> candidatos;
};

// "%HOME%" in an argument stands for the folder the file manager opens.
QList<Item> items() {
    return {
        {"Painel de Controle",
         "preferences-system",
         {{"gnome-control-center", {}},
          {"systemsettings", {}},
          {"systemsettings5", {}},
          {"xfce4-settings-manager", {}},
          {"mate-control-center", {}},
          {"cinnamon-settings", {}},
          {"lxqt-config", {}}}},
        {"Gerenciador de Arquivos",
         "system-file-manager",
         {{"nautilus", {"%HOME%"}},
          {"dolphin", {"%HOME%"}},
          {"thunar", {"%HOME%"}},
          {"nemo", {"%HOME%"}},
          {"caja", {"%HOME%"}},
          {"pcmanfm-qt", {"%HOME%"}},
          {"pcmanfm", {"%HOME%"}}}},
        {"Impressoras",
         "printer",
         {{"system-config-printer", {}},
          {"gnome-control-center", {"printers"}},
          {"kcmshell5", {"kcm_printer_manager"}}}},
        {"Sistema",
         "computer",
         {{"gnome-control-center", {"info-overview"}}, {"kinfocenter", {}}, {"hardinfo", {}}}},
        // Dial-up and mobile-broadband modems are connections of the network manager.
        {"Modem",
         "modem",
         {{"gnome-control-center", {"wwan"}},
          {"nm-connection-editor", {}},
          {"kcmshell5", {"kcm_networkmanagement"}}}},
        {"Data e Hora",
         "preferences-system-time",
         {{"gnome-control-center", {"datetime"}}, {"kcmshell5", {"clock"}}, {"time-admin", {}}}},
        {"Configurações Regionais",
         "preferences-desktop-locale",
         {{"gnome-control-center", {"region"}}, {"kcmshell5", {"kcm_regionandlang"}}}},
    };
}

} // namespace

QList<TConfigTool> AvailableConfigTools(const std::function<bool(const QString&)>& installed,
                                        const QString& home) {
    QList<TConfigTool> available;
    for (const Item& item : items()) {
        for (const Candidate& c : item.candidatos) {
            const QString programa = QString::fromLatin1(c.programa);
            if (!installed(programa))
                continue;
            QStringList argumentos = c.argumentos;
            argumentos.replaceInStrings(QStringLiteral("%HOME%"), home);
            available.append({QString::fromUtf8(item.texto), QString::fromLatin1(item.icone),
                              programa, argumentos});
            break;
        }
    }
    return available;
}
