#pragma once
// The shared helper functions of the suite, in one include.
#include "shared/base64_tool.h"
#include "shared/compression.h"
#include "shared/due_dates.h"
#include "shared/icalendar.h"
#include "shared/money.h"
#include "shared/text_helpers.h"
