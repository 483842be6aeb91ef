#pragma once
// The database the screen tests work on: groups and products, prepared once
// per build and copied for each test.
#include "support/dbfixture.h"

class UiDbTest : public DbTest {
protected:
  std::optional<dbtest::Template> DatabaseTemplate() const override;
};
