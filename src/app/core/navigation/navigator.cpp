/*
 * Gives the abstract navigator its destructor; subclasses implement the page stack itself.
 */
#include "navigator.h"

Navigator::~Navigator() = default;
