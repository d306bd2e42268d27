/*
 * Maps the user's Windows display language to one the programs have.
 */
#include "platform/user_language.h"

#include <windows.h>

texts::Language UserLanguage() {
  return texts::LanguageOfLangId(GetUserDefaultUILanguage());
}
