// The language the user reads: the system's user interface language, by its
// primary language; English where the programs do not have it.
#pragma once

#include "texts/language.h"

texts::Language UserLanguage();
