#pragma once
// Lets the project window's automation members open the balance window and
// the object explorer without knowing their classes.

namespace tessarin::balances {

void installBalanceWindowMakers();

} // namespace tessarin::balances
