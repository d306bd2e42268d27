// The German texts.
#include "texts/text_table.h"

namespace texts {
namespace {
using enum TextId;
// Holds the German wording for the same 66 keys and builds kGerman from it without any work at run
// time. The quotation marks around button names are the typographic pair „ and “, not the ASCII
// quote, so they need no backslash and do not end the literal. The quoted words repeat the
// captions without their ampersand: „Abbrechen“ stands for the Cancel entry, „Weiter“ for Next,
// „Durchsuchen“ for Browse and „Fertig stellen“ for Finish. German word order moves the
// placeholders about, as in UnableToAccess, where %1 comes second; only the number ties a
// placeholder to its value.
constexpr TextEntry kEntries[] = {
    {SetupCaption, "Setup"},
    {MainCaption, "%1-Setup"},
    {Next, "&Weiter >"},
    {Cancel, "&Abbrechen"},
    {Finish, "Fertig stellen"},
    {Welcome,
     "Willkommen beim Setup-Programm von %1.  Dieses Programm installiert %1 auf Ihrem "
     "Computer."},
    {CloseOtherPrograms,
     "Es wird empfohlen, alle anderen Windows-Programme zu schließen, bevor Sie fortfahren.  "
     "Wählen Sie „Abbrechen“, um Setup zu beenden und laufende Programme zu schließen."},
    {ClickNext, "Klicken Sie auf „Weiter“, um fortzufahren."},
    {CredentialsPrompt,
     "Geben Sie Ihren Benutzernamen und Ihr Kennwort für den FTP-Server von %1 ein."},
    {Username, "Benutzername:"},
    {Password, "Kennwort:"},
    {SelectDirectory,
     "Wählen Sie ein Verzeichnis, in das das Programm installiert werden soll.  "
     "Es wird empfohlen, den vorgegebenen Pfad zu verwenden."},
    {ChangeDirectory,
     "Um das Verzeichnis zu ändern, klicken Sie auf „Durchsuchen“ und wählen Sie ein neues "
     "Verzeichnis."},
    {DestinationGroup, " Zielverzeichnis "},
    {Browse, "&Durchsuchen"},
    {Installed,
     "%1 wurde erfolgreich auf Ihrem Computer installiert.  "
     "Sie können es durch Doppelklicken auf sein Symbol starten."},
    {ViewReadme, "README-Datei jetzt anzeigen"},
    {RunProgram, "%1 jetzt starten"},
    {ClickFinish, "Klicken Sie auf „Fertig stellen“, um Setup abzuschließen."},
    {SelectDestination, "Zielverzeichnis auswählen"},

    {CreateDirectoryQuestion,
     "Das Verzeichnis\r\r%1\r\rist nicht vorhanden.  Möchten Sie es erstellen?"},
    {BackupQuestion, "Möchten Sie die ersetzten Dateien sichern?"},
    {CancelSetupQuestion, "Möchten Sie Setup wirklich abbrechen?"},
    {NewerVersionQuestion,
     "%1 %2 ist installiert, eine neuere Version als die dieses Setups (%3). Möchten Sie %3 "
     "trotzdem darüber installieren?"},

    {CopyingFiles, "Dateien werden kopiert"},
    {CreatingRegistryEntries, "Registrierungseinträge werden erstellt..."},
    {PuttingBack, "Die Änderungen werden zurückgenommen..."},
    {CouldNotPutBack, "Setup konnte nicht alles wiederherstellen:"},

    {BrowseCaption, "Durchsuchen"},
    {PathLabel, "&Pfad:"},
    {DirectoriesLabel, "&Verzeichnisse:"},
    {DrivesLabel, "&Laufwerke:"},
    {BrowseOk, "&OK"},
    {BrowseCancel, "A&bbrechen"},
    {UnableToAccess, "Auf %1 kann nicht zugegriffen werden."},

    {ConfirmCaption, "Bestätigen"},
    {ErrorCaption, "Fehler"},
    {WarningCaption, "Warnung"},
    {InformationCaption, "Information"},
    {Yes, "&Ja"},
    {No, "&Nein"},
    {CancelButton, "Abbrechen"},
    {OkButton, "OK"},
    {Retry, "&Wiederholen"},

    {UninstallCaption, "Deinstallation"},
    {Removing, "%1 wird entfernt..."},
    {RemoveQuestion, "Möchten Sie %1 und alle zugehörigen Komponenten wirklich entfernen?"},
    {RemoveQuestionWithSettings,
     "Möchten Sie %1 und alle zugehörigen Komponenten wirklich entfernen, einschließlich Ihrer "
     "Datei %2?"},
    {AlreadyRemoving, "%1 wird bereits entfernt. Warten Sie, bis dieser Vorgang beendet ist."},
    {NoInstallLog,
     "Es wurde kein Installationsprotokoll angegeben, daher kann nichts entfernt werden. "
     "Entfernen Sie das Programm über die Liste der installierten Programme, die sein "
     "Installationsprotokoll kennt."},
    {NothingRemoved, "%1\r\n\r\nEs wurde nichts entfernt."},
    {RemovedAll, "%1 und alle zugehörigen Komponenten wurden entfernt."},
    {RemovedExcept, "%1 wurde entfernt, mit Ausnahme der unten aufgeführten Elemente."},
    {CouldNotBeRemoved, "Konnte nicht entfernt werden:"},
    {KeptForAnotherRun,
     "Das Installationsprotokoll und der Eintrag in der Liste der installierten Programme "
     "bleiben erhalten: Schließen Sie die Programme, die diese Dateien verwenden, und entfernen "
     "Sie %1 erneut, um den Vorgang abzuschließen."},
    {RemovedSection, "Entfernt:"},
    {RemovedAtRestart, "Wird beim nächsten Start von Windows entfernt:"},
    {RemovedAtLogon, "Wird bei der nächsten Anmeldung entfernt:"},
    {KeptDirectories, "Beibehalten, da sie Dateien enthalten, die Setup nicht installiert hat:"},
    {LeftAlone, "Unverändert, da sie nicht zu dieser Installation gehören:"},
    {AndMore, "... und %1 weitere"},

    {LicenseHeading,
     "Bitte lesen Sie den folgenden Lizenzvertrag. Sie müssen ihn annehmen, um fortzufahren."},
    {LicenseAccept, "Ich stimme zu"},
    {LicenseDecline, "Ich stimme nicht zu"},
    {ReplaceAtRestart, "Beim &Neustart ersetzen"},
    {RestartNeeded,
     "%1 wurde auf Ihrem Computer installiert.  Windows muss neu gestartet werden, um die "
     "Installation abzuschließen: Dateien, die in Gebrauch waren, werden beim nächsten Start "
     "ersetzt."},
};
// The same array has to be named in both places: the template argument fixes the size and the
// function argument supplies the texts. Naming two different arrays would pair one table's size
// with another's texts. Since kPacked is constexpr, the whole call must be a constant expression,
// and a change to the entries takes effect only when this file is compiled again. With UTF-8
// literals ä, ö, ü and ß count as two bytes each, so &Wählen would need eight bytes before any
// terminator although it shows six letters.
constexpr auto kPacked = PackTexts<TextBytes(kEntries)>(kEntries);
}  // namespace

// The bytes and the offsets come from one packing and belong together: offsets taken from another
// language's kPacked would point into the middle of unrelated texts. The constructor is given no
// length, so it cannot check such a mix. kPacked has to be defined above this line and keep static
// storage, as the addresses taken here are used for as long as the program runs.
constinit const TextTable kGerman(kPacked.bytes.data(), kPacked.offsets.data());

}  // namespace texts
