// The setup program's command line, in the conventions administrators know
// from other Windows installers. Without arguments the program is the
// interactive wizard; these options are an addition on top:
//   /S            silent: no window at all, the installation as the wizard's
//                 defaults make it; the exit status says how it ended
//   /BACKUP       keep the files that are replaced in Backup (silent mode)
//   /FORCE        install over a newer version (silent mode)
//   /LOG=FILE     write what the run does (in every mode), each error with
//                 its text, each line after its time
//   /USER=NAME    the FTP user name of the build that asks for credentials
//   /PASSFILE=FILE  that build's password, read from a file (a password is
//                 never taken from the command line: it would be seen in
//                 process listings and logs)
//   /D=PATH       the destination; the last option: the rest of the command
//                 line is the path, blanks and all, unquoted. A full path on
//                 a drive or a share, below its root, with either slash; it
//                 is kept in its canonical form (base/win_path.h's
//                 CheckDirectoryPath), and any other is refused
//   /LANG=CODE    the wizard's language: en, de, fr, es, ja, or a language
//                 identifier in decimal (1031); the user's language otherwise
//   /ALLUSERS     a machine-wide installation for every user: the Start
//                 menu and desktop shortcuts in the folders of all users
//   /CURRENTUSER  an installation for the current user alone, without
//                 administrator rights (a product that allows it)
//   /SILENT       the progress window alone: asks nothing, answers and ends
//                 as /S does (with the same exit statuses)
//   /NORESTART    never restart the machine: what the setup always does (a
//                 file in use replaced when Windows next starts ends with
//                 3010, and the restart is the caller's)
//   /?            the options
// Options are case-insensitive; a value may be quoted ("/LOG="C:\a b.log"").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "product/product_identity.h"
#include "texts/language.h"

struct TSetupOptions {
  bool silent = false;
  bool backup = false;
  bool force = false;
  bool help = false;
  std::string destination;  // canonical; empty: the wizard's default
  std::string log_file;
  bool user_given = false;
  std::string user;
  std::string password_file;
  // /LANG=: the language asked for; none: the user's.
  std::optional<texts::Language> language;
  // Who the installation is for (setup/install_scope_choice.h decides).
  bool all_users = false;
  bool current_user = false;
  // /SILENT: silent as above, but with the progress window in view.
  bool progress_only = false;
  bool no_restart = false;
};

// An option that is not one of the above, or one used wrongly; the message
// names it.
TARN_EXCEPTION_CLASS(EInvalidCommandLine, Exception);

// The command tail, as the system passes it (without the program's name).
TSetupOptions ParseSetupCommandLine(const std::string& tail);

// One line of a two-column table in the /? box: an option (or an exit
// status) and what it means.
struct TUsageRow {
  std::string option, meaning;
};

// The rows as lines, each meaning in the column after the widest option of
// the rows and of those in also (blanks between), so that in a fixed-pitch
// face they line up (TMsgDlgText::kColumns).
std::string UsageColumns(const std::vector<TUsageRow>& rows,
                         const std::vector<TUsageRow>& also = {});

// The options this product's setup program has and what they do, and its
// exit statuses, for the box of /? (laid out in columns): /USER and
// /PASSFILE only for the build that asks for credentials.
std::string SetupUsage(const ProductFacts& product);
