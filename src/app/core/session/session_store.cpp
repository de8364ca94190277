/*
 * Holds the out-of-line virtual destructor, so deletion through SessionStore reaches the
 * implementation.
 */
#include "session_store.h"

SessionStore::~SessionStore() = default;
