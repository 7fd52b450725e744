#pragma once

namespace vantrel {

/**
 * Makes attribute reads and writes of every class the module registered run
 * under a critical section on the object, so that threads of an interpreter
 * without a global lock never read a field while another replaces it (a
 * string, a list, an optional record). Fields of messages hold the message's
 * own lock besides (core/FieldAccess.hpp). Without a free-threaded
 * interpreter the interpreter lock serialises attribute access already and
 * this changes nothing. Called once, after the registration chain.
 */
void guardAttributeAccess();

}  // namespace vantrel
