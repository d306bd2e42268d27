// The French texts: a no-break space (U+00A0) before ":" and "?", as French
// typography has it, so that a line never begins with one of them.
#include "texts/text_table.h"

namespace texts {
namespace {
using enum TextId;
constexpr TextEntry kEntries[] = {
    {SetupCaption, "Installation"},
    {MainCaption, "Installation de %1"},
    {Next, "&Suivant >"},
    {Cancel, "&Annuler"},
    {Finish, "Terminer"},
    {Welcome,
     "Bienvenue dans le programme d’installation de %1.  Ce programme va installer %1 sur votre "
     "ordinateur."},
    {CloseOtherPrograms,
     "Il est recommandé de fermer toutes les autres applications Windows avant de continuer.  "
     "Cliquez sur Annuler pour quitter et fermer les programmes en cours d’exécution."},
    {ClickNext, "Cliquez sur Suivant pour continuer."},
    {CredentialsPrompt,
     "Entrez votre nom d’utilisateur et votre mot de passe pour le serveur FTP de %1."},
    {Username, "Nom d’utilisateur\u00a0:"},
    {Password, "Mot de passe\u00a0:"},
    {SelectDirectory,
     "Choisissez le dossier dans lequel installer le programme.  "
     "Il est recommandé d’utiliser le chemin proposé."},
    {ChangeDirectory,
     "Pour changer de dossier, cliquez sur Parcourir et choisissez un nouveau dossier."},
    {DestinationGroup, " Dossier de destination "},
    {Browse, "&Parcourir"},
    {Installed,
     "%1 a été installé avec succès sur votre ordinateur.  "
     "Vous pouvez le lancer en double-cliquant sur son icône."},
    {ViewReadme, "Afficher le fichier README maintenant"},
    {RunProgram, "Lancer %1 maintenant"},
    {ClickFinish, "Cliquez sur Terminer pour achever l’installation."},
    {SelectDestination, "Choisissez le dossier de destination"},

    {CreateDirectoryQuestion,
     "Le dossier\u00a0:\r\r%1\r\rn’existe pas.  Voulez-vous le créer\u00a0?"},
    {BackupQuestion, "Voulez-vous conserver une copie des fichiers remplacés\u00a0?"},
    {CancelSetupQuestion, "Voulez-vous vraiment annuler l’installation\u00a0?"},
    {NewerVersionQuestion,
     "%1 %2 est installé, une version plus récente que celle de ce programme d’installation "
     "(%3). Voulez-vous installer %3 par-dessus\u00a0?"},

    {CopyingFiles, "Copie des fichiers"},
    {CreatingRegistryEntries, "Création des entrées du Registre..."},
    {PuttingBack, "Annulation des modifications de l’installation..."},
    {CouldNotPutBack, "Le programme d’installation n’a pas pu tout remettre en l’état\u00a0:"},

    {BrowseCaption, "Parcourir"},
    {PathLabel, "&Chemin\u00a0:"},
    {DirectoriesLabel, "&Dossiers\u00a0:"},
    {DrivesLabel, "&Lecteurs\u00a0:"},
    {BrowseOk, "&OK"},
    {BrowseCancel, "A&nnuler"},
    {UnableToAccess, "Impossible d’accéder à %1"},

    {ConfirmCaption, "Confirmation"},
    {ErrorCaption, "Erreur"},
    {WarningCaption, "Avertissement"},
    {InformationCaption, "Information"},
    {Yes, "&Oui"},
    {No, "&Non"},
    {CancelButton, "Annuler"},
    {OkButton, "OK"},
    {Retry, "&Réessayer"},

    {UninstallCaption, "Désinstallation"},
    {Removing, "Suppression de %1..."},
    {RemoveQuestion, "Voulez-vous vraiment supprimer %1 et tous ses composants\u00a0?"},
    {RemoveQuestionWithSettings,
     "Voulez-vous vraiment supprimer %1 et tous ses composants, y compris votre fichier "
     "%2\u00a0?"},
    {AlreadyRemoving, "%1 est déjà en cours de suppression. Attendez la fin de cette suppression."},
    {NoInstallLog,
     "Aucun journal d’installation n’a été indiqué, rien ne peut donc être supprimé. "
     "Supprimez le programme depuis la liste des programmes installés, qui indique son journal "
     "d’installation."},
    {NothingRemoved, "%1\r\n\r\nRien n’a été supprimé."},
    {RemovedAll, "%1 et tous ses composants ont été supprimés."},
    {RemovedExcept, "%1 a été supprimé, à l’exception des éléments ci-dessous."},
    {CouldNotBeRemoved, "Impossible de supprimer\u00a0:"},
    {KeptForAnotherRun,
     "Le journal d’installation et l’entrée de la liste des programmes installés sont "
     "conservés\u00a0: fermez les programmes qui utilisent ces fichiers, puis supprimez de "
     "nouveau %1 pour terminer."},
    {RemovedSection, "Supprimés\u00a0:"},
    {RemovedAtRestart, "Supprimés au prochain démarrage de Windows\u00a0:"},
    {RemovedAtLogon, "Supprimés à la prochaine ouverture de session\u00a0:"},
    {KeptDirectories,
     "Conservés, car ils contiennent des fichiers que l’installation n’a pas installés\u00a0:"},
    {LeftAlone, "Laissés en place, car ils ne font pas partie de cette installation\u00a0:"},
    {AndMore, "... et %1 de plus"},

    {LicenseHeading,
     "Veuillez lire le contrat de licence suivant. Vous devez l’accepter pour continuer."},
    {LicenseAccept, "J’accepte"},
    {LicenseDecline, "Je n’accepte pas"},
    {ReplaceAtRestart, "Remplacer au re&démarrage"},
    {RestartNeeded,
     "%1 a été installé sur votre ordinateur.  Windows doit être redémarré pour terminer "
     "l’installation\u00a0: les fichiers qui étaient utilisés seront remplacés au prochain "
     "démarrage."},
};
// Literals are already joined and encoded when the packing starts, so sizes count bytes and not
// letters. With UTF-8 literals, é and the no-break space take two bytes each and the curly
// apostrophe three; Non with its ampersand needs four bytes before any terminator. Because the
// size is computed from the entries, accents need no allowance made by hand. The name kPacked can
// recur in each language's file because the unnamed namespace gives it internal linkage; moved out
// of there, the name would clash with its namesakes at link time if it were made extern.
constexpr auto kPacked = PackTexts<TextBytes(kEntries)>(kEntries);
}  // namespace

// The table stands after the unnamed namespace has closed so that other files can name it. That
// alone is not enough: a const variable at namespace scope has internal linkage unless an earlier
// declaration made it extern. Such a declaration has to be seen before this line, or a use of
// kFrench elsewhere will not link. The two pointers are constant expressions only because kPacked
// is a static object, which is what constinit relies on.
constinit const TextTable kFrench(kPacked.bytes.data(), kPacked.offsets.data());

}  // namespace texts
