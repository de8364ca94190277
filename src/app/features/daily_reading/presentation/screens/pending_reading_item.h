#pragma once

// PendingReadingItem is a plain value shared by the pages that confirm
// readings; it lives in the feature's data folder.
#include "features/daily_reading/data/pending_reading_item.h"
