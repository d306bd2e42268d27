// The keys of the user-visible texts: one line each, in the order of the
// tables. A key's name is the one a product description uses to give a text
// of its own ("[Texts.de]", "Next = ...").
//
// Placeholders: %1, %2, ... stand for the values Format fills in.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#define TARN_TEXT_KEYS(X)                           \
  /* the wizard's frame and pages */                \
  X(SetupCaption)                                   \
  X(MainCaption)                                    \
  X(Next)                                           \
  X(Cancel)                                         \
  X(Finish)                                         \
  X(Welcome)                                        \
  X(CloseOtherPrograms)                             \
  X(ClickNext)                                      \
  X(CredentialsPrompt)                              \
  X(Username)                                       \
  X(Password)                                       \
  X(SelectDirectory)                                \
  X(ChangeDirectory)                                \
  X(DestinationGroup)                               \
  X(Browse)                                         \
  X(Installed)                                      \
  X(ViewReadme)                                     \
  X(RunProgram)                                     \
  X(ClickFinish)                                    \
  X(SelectDestination)                              \
  /* the wizard's questions */                      \
  X(CreateDirectoryQuestion)                        \
  X(BackupQuestion)                                 \
  X(CancelSetupQuestion)                            \
  X(NewerVersionQuestion)                           \
  /* the progress window */                         \
  X(CopyingFiles)                                   \
  X(CreatingRegistryEntries)                        \
  X(PuttingBack)                                    \
  X(CouldNotPutBack)                                \
  /* the browse dialog */                           \
  X(BrowseCaption)                                  \
  X(PathLabel)                                      \
  X(DirectoriesLabel)                               \
  X(DrivesLabel)                                    \
  X(BrowseOk)                                       \
  X(BrowseCancel)                                   \
  X(UnableToAccess)                                 \
  /* the message dialogs */                         \
  X(ConfirmCaption)                                 \
  X(ErrorCaption)                                   \
  X(WarningCaption)                                 \
  X(InformationCaption)                             \
  X(Yes)                                            \
  X(No)                                             \
  X(CancelButton)                                   \
  X(OkButton)                                       \
  X(Retry)                                          \
  /* the uninstaller */                             \
  X(UninstallCaption)                               \
  X(Removing)                                       \
  X(RemoveQuestion)                                 \
  X(RemoveQuestionWithSettings)                     \
  X(AlreadyRemoving)                                \
  X(NoInstallLog)                                   \
  X(NothingRemoved)                                 \
  X(RemovedAll)                                     \
  X(RemovedExcept)                                  \
  X(CouldNotBeRemoved)                              \
  X(KeptForAnotherRun)                              \
  X(RemovedSection)                                 \
  X(RemovedAtRestart)                               \
  X(RemovedAtLogon)                                 \
  X(KeptDirectories)                                \
  X(LeftAlone)                                      \
  X(AndMore)                                        \
  /* the license page, files in use and restarts */ \
  X(LicenseHeading)                                 \
  X(LicenseAccept)                                  \
  X(LicenseDecline)                                 \
  X(ReplaceAtRestart)                               \
  X(RestartNeeded)

namespace texts {

// Values start at 0 and rise by one without gaps: SetupCaption is 0, MainCaption 1 and
// RestartNeeded, the last, 65. They can therefore index an array of kTextCount elements. A key
// inserted in the middle shifts the numbers of those after it, so a number holds only within one
// build; the name is what lasts.
enum class TextId : unsigned short {
#define TARN_TEXT_ENUM(name) name,
  // Each name becomes an enumerator followed by a comma, and the comma after the last one is
  // allowed in an enum. The helper macro is dropped right after use so that it does not leak into
  // files that include this header.
  TARN_TEXT_KEYS(TARN_TEXT_ENUM)
#undef TARN_TEXT_ENUM
};

// Each key adds +1 to the leading 0, which gives 0 +1 +1 ... = 66 for the present list. The names
// themselves are ignored. The count follows the list, so it must not be replaced by a number, and
// it is one more than the largest TextId value.
inline constexpr std::size_t kTextCount = 0
#define TARN_TEXT_COUNT(name) +1
    TARN_TEXT_KEYS(TARN_TEXT_COUNT)
#undef TARN_TEXT_COUNT
    ;

// "Next" for TextId::Next; the key of a name, compared exactly.
std::string_view KeyName(TextId id);
// An unknown name needs an answer of its own, as every value from 0 up is a real key: a plain 0
// would mean SetupCaption. Callers have to test the optional before they use it.
std::optional<TextId> FindKey(std::string_view name);

}  // namespace texts
