#pragma once
// Project windows against the stand-in CAD program: the stand-in's
// installation is the program's, and the project table is there.
#include "cad_fixture.h"
#include "project_test_support.h"
#include "tables/chk_projekt_db.h"

#include <memory>

namespace tessarin::projects::testing {

class ProjectCadTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        cad_ = std::make_unique<cadlink::test::CadFixture>(QStringLiteral("15"));
        ASSERT_TRUE(tables::CHKPROJEKTDB());
    }
    void TearDown() override {
        window_.reset();
        cad_.reset();
        ProjectTest::TearDown();
    }

    std::unique_ptr<cadlink::test::CadFixture> cad_;
};

} // namespace tessarin::projects::testing
