/*
 * Defines the destructors out of line, giving each class's vtable one home.
 */
#include "alkitab_api_exception.h"

AlkitabApiException::~AlkitabApiException() = default;
ArchiveApiException::~ArchiveApiException() = default;
ScriptureFormatException::~ScriptureFormatException() = default;
