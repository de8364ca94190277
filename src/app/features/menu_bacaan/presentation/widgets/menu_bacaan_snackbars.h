#pragma once

#include "core/navigation/notice_area.h"

#include <QString>

class ProviderContainer;

// The notices of the reading-menu editor's pages, in the colours of the
// theme shown now (default duration).
namespace menu_bacaan_snackbars {
// The text in the on-error colour on the error colour.
Notice menuErrorSnackBar(ProviderContainer& container, const QString& message);
// The text in the on-brand colour on the brand colour.
Notice menuInfoSnackBar(ProviderContainer& container, const QString& message);
} // namespace menu_bacaan_snackbars
