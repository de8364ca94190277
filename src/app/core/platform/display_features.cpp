/*
 * Holds the out-of-line destructor of the abstract display-feature source.
 */
#include "display_features.h"

DisplayFeatures::~DisplayFeatures() = default;
