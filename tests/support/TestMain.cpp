#include "support/TestSupport.h"

#include "data/VelmoranData.h"
#include "platform/settings/Registry.h"
#include "services/CallOuts.h"
#include "services/Clock.h"
#include "services/CurrentOperator.h"
#include "services/ErrorRoutine.h"
#include "services/Forms.h"
#include "shell/MainWindowSettings.h"

#include <QApplication>
#include <memory>

namespace testsupport {

namespace {

std::unique_ptr<ui::PromptScript> g_script;

// Gives each test a fresh prompt script, and after it puts every shared hook
// and setting of the program back, so no test sees another's.
class PromptListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override
    {
        g_script = std::make_unique<ui::PromptScript>();
        g_script->onUnexpected = [](const QString& what) { ADD_FAILURE() << what.toStdString(); };
        ui::Prompt::setScript(g_script.get());
    }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        services::Forms::unloadAll();
        data::VelmoranData::resetInstance();
        services::Clock::reset();
        services::clearProgramEnding();
        services::CallOuts::clear();
        services::clearCurrentOperator();
        services::setProgramEndHook({});
        services::setConnectionErrorsProvider({});
        settings::Registry::useFile({});
        settings::Registry::setReadableCheck({});
        shell::setProgramFolder({});
        shell::setProgramEnd({});
        shell::setMainWindowOptionsProvider({});
        shell::setConnectionCloser({});
        ui::Prompt::setScript(nullptr);
        g_script.reset();
    }
};

} // namespace

ui::PromptScript& prompts() { return *g_script; }

TempDir::TempDir() { EXPECT_TRUE(dir_.isValid()); }

void Test::TearDown()
{
    EXPECT_EQ(prompts().pending(), 0) << "scripted prompt answers were never asked for";
}

} // namespace testsupport

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::PromptListener);
    return RUN_ALL_TESTS();
}
