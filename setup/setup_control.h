// TSetupControl: everything that names the product and shapes its
// installation, as values fixed when the program is built: the product's
// facts (product/product_identity.h), which the build generates from the
// product's description. Nothing is read from a file, the command line or the
// environment.
#pragma once

#include "product/product_identity.h"
#include "setup/system_conditions.h"

using TSetupControl = ProductFacts;

// The values of this build.
TSetupControl BuildSetupControl();
// What this build's product needs of the machine.
TSystemConditions BuildSystemConditions();
