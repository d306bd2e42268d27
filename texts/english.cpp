// The English texts: the ones the programs have always shown.
#include "texts/text_table.h"

namespace texts {
namespace {
using enum TextId;
// Pairs each text key with its English wording, packs the pairs at compile time and exposes the
// result as one constant table. The 66 entries stand in the order of TARN_TEXT_KEYS, and using
// enum lets them name a key without TextId in front. Adjacent string literals join without a
// separator, so a blank at the end of a piece belongs to the text. A placeholder may occur more
// than once, as %1 does in Welcome. An ampersand marks the next letter as the access key, so
// Dri&ves answers to V. A sentence that names a button, such as ClickNext, must change with that
// button's caption.
constexpr TextEntry kEntries[] = {
    {SetupCaption, "Setup"},
    {MainCaption, "%1 Setup"},
    {Next, "&Next >>"},
    {Cancel, "&Cancel"},
    {Finish, "Finish"},
    {Welcome, "Welcome to the %1 Setup program.  This program will install %1 on your computer."},
    {CloseOtherPrograms,
     "It is recommended that you close all other Windows programs before proceeding.  "
     "Select Cancel to exit and close any programs that are running."},
    {ClickNext, "Click Next to continue"},
    {CredentialsPrompt, "Enter your username and password for the %1 FTP server"},
    {Username, "Username:"},
    {Password, "Password:"},
    {SelectDirectory,
     "Select a directory for the program to be installed in.  "
     "It is recommended that you use the default path."},
    {ChangeDirectory, "To change the directory, click on Browse and select a new directory."},
    {DestinationGroup, " Destination Pathname "},
    {Browse, "&Browse"},
    {Installed,
     "%1 has been successfully installed on your computer.  "
     "You can run it by double-clicking on its icon."},
    {ViewReadme, "View the README file now"},
    {RunProgram, "Run %1 now"},
    {ClickFinish, "Click Finish to complete Setup."},
    {SelectDestination, "Select Destination Directory"},

    {CreateDirectoryQuestion,
     "The directory: \r\r%1\r\r does not exist.  Do you want to create it ? "},
    {BackupQuestion, "Do you want to backup replaced files ?"},
    {CancelSetupQuestion, "Are you sure you want to cancel Setup?"},
    {NewerVersionQuestion,
     "%1 %2 is installed, a newer version than this setup's %3. Do you want to install %3 over "
     "it?"},

    {CopyingFiles, "Copying Files"},
    {CreatingRegistryEntries, "Creating Registry Entries..."},
    {PuttingBack, "Putting back what Setup changed..."},
    {CouldNotPutBack, "Setup could not put everything back as it was:"},

    {BrowseCaption, "Browse"},
    {PathLabel, "&Path:"},
    {DirectoriesLabel, "&Directories:"},
    {DrivesLabel, "Dri&ves:"},
    {BrowseOk, "&OK"},
    {BrowseCancel, "Ca&ncel"},
    {UnableToAccess, "Unable to access %1"},

    {ConfirmCaption, "Confirm"},
    {ErrorCaption, "Error"},
    {WarningCaption, "Warning"},
    {InformationCaption, "Information"},
    {Yes, "&Yes"},
    {No, "&No"},
    {CancelButton, "Cancel"},
    {OkButton, "OK"},
    {Retry, "&Retry"},

    {UninstallCaption, "Uninstall"},
    {Removing, "Removing %1..."},
    {RemoveQuestion, "Are you sure you want to remove %1 and all of its components?"},
    {RemoveQuestionWithSettings,
     "Are you sure you want to remove %1 and all of its components, including your %2?"},
    {AlreadyRemoving, "%1 is already being removed. Wait until that removal has ended."},
    {NoInstallLog,
     "No install log was named, so nothing can be removed. "
     "Remove the program from the list of installed programs, which names its install log."},
    {NothingRemoved, "%1\r\n\r\nNothing has been removed."},
    {RemovedAll, "%1 and all of its components were removed."},
    {RemovedExcept, "%1 was removed, except for what is listed below."},
    {CouldNotBeRemoved, "Could not be removed:"},
    {KeptForAnotherRun,
     "The install log and the entry in the list of installed programs are kept: "
     "close the programs that use these files and remove %1 again to finish."},
    {RemovedSection, "Removed:"},
    {RemovedAtRestart, "Removed when Windows next starts:"},
    {RemovedAtLogon, "Removed when you next log on:"},
    {KeptDirectories, "Kept, as they hold files that Setup did not install:"},
    {LeftAlone, "Left alone, as they are not part of this installation:"},
    {AndMore, "... and %1 more"},

    {LicenseHeading,
     "Please read the following license agreement. You must accept it to continue."},
    {LicenseAccept, "I accept"},
    {LicenseDecline, "I do not accept"},
    {ReplaceAtRestart, "Replace at re&start"},
    {RestartNeeded,
     "%1 has been installed on your computer.  Windows must be restarted to finish the "
     "installation: files that were in use are replaced when it next starts."},
};
// A function parameter is not a constant expression, so PackTexts cannot size its result from the
// entries it receives. The size is worked out first by TextBytes and passed as a template
// argument, which forces that call into the compiler and requires kEntries to stay constexpr. An
// entry that cannot be handled in a constant expression stops the build instead of failing at run
// time. No size is written by hand, so rewording a text leaves this line as it is.
constexpr auto kPacked = PackTexts<TextBytes(kEntries)>(kEntries);
}  // namespace

// Both pointers lead into kPacked, which has static storage, so they stay valid for the whole run;
// a local or temporary array could not be used here. constinit makes the build fail if the
// constructor ever needs run-time work, so the table is ready before any dynamic initialiser runs.
constinit const TextTable kEnglish(kPacked.bytes.data(), kPacked.offsets.data());

}  // namespace texts
