#include "tests/edit/edit_fixture.h"
