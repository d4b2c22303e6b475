/*
 * Holds the one shared settings object, which starts at the defaults.
 */
#include "base/system_config.h"

SystemConfig gSystemConfig = kSystemConfigDefaults;
