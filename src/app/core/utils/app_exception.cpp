/*
 * Gives the exception base's virtual destructor its single out-of-line definition.
 */
#include "app_exception.h"

AppException::~AppException() = default;
