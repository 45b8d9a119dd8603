#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/app/ProgressInfo.h"
#include "engine/core/resources/ResourceLoader.h"
#include "engine/render/testing/RecordingRenderer.h"
#include "engine/ui/TObjectList.h"
#include "engine/ui/TText.h"
#include "engine/ui/testing/TObjectTestBed.h"
#include "engine/ui/testing/TestArt.h"

namespace {

constexpr int kImageCount = 100;
constexpr int kTextCount = 100;
constexpr int kObjectCount = kImageCount + kTextCount;

// A screen of 100 images (frames of one strip, and an atlas entry) and 100
// texts of a few wrapped words each, as a menu or a table writes them, over
// the recording back end.
class ImagesAndTexts {
public:
    ImagesAndTexts() {
        const kol::testing::LoaderDataFolder& data = bed_.GetEnvironment().GetData();
        kol::ResourceLoader::GetInstance()->SetLanguageId("EN");
        kol::testing::WriteBoxFont(data, "Box", kol::testing::PrintableAsciiCharacters(), 10, 12);
        data.WriteGameData("xml/text_project.xml", "<Texts/>");
        kol::testing::WriteDataPicture(data, "gfx/strip",
                                       kol::testing::MakeFilledPicture(128, 32, {200, 120, 40, 255}));
        kol::testing::WriteDataPicture(data, "gfx/atlas",
                                       kol::testing::MakeFilledPicture(64, 64, {40, 90, 200, 255}));
        kol::testing::WriteAtlasDescription(data, "gfx/atlas", {{"icon", {8, 8, 40, 40}, {4, 4, 44, 44}}});
        std::string images;
        std::string texts;
        for (int i = 0; i < kImageCount; ++i) {
            const std::string id = "Image" + std::to_string(i);
            const std::string picture = i % 2 == 0 ? "<Source>gfx/strip</Source><Frames>4</Frames>"
                                                   : "<Source>gfx/atlas</Source><Sprite>icon</Sprite>";
            images += "<" + id + ">" + picture + "<Position>" + std::to_string((i % 20) * 48) + "," +
                      std::to_string((i / 20) * 40) + "</Position><Alpha>0.9</Alpha></" + id + ">";
        }
        for (int i = 0; i < kTextCount; ++i) {
            const std::string id = "Text" + std::to_string(i);
            texts += "<" + id +
                     "><Source>Box</Source><Width>180</Width><HAlignment>center</HAlignment><Position>" +
                     std::to_string((i % 5) * 200) + "," + std::to_string(200 + (i / 5) * 28) +
                     "</Position><Text>Row " + std::to_string(i) + " of the table, 1234 points</Text></" +
                     id + ">";
        }
        bed_.WriteProjectSettings("<Screens><Big><TImage>" + images + "</TImage><TText>" + texts +
                                  "</TText></Big></Screens>");
        node_ = kol::GetSettings("project/Screens/Big");
    }

    kol::RefCounterPtr<kol::TObjectList> Load() const {
        kol::ProgressInfo progress;
        return kol::TObjectList::CreateFromNode(bed_.GetScreen(), node_, nullptr, progress);
    }

    // One frame as the main loop runs it: update, then draw between the
    // renderer's frame calls. The recorded draws are dropped.
    void Frame(kol::TObjectList& list) const {
        kol::testing::RecordingRenderer& renderer = GetRenderer();
        list.Update(1.0f / 60.0f);
        renderer.BeginFrame();
        list.Draw();
        renderer.EndFrame();
        renderer.draws.clear();
    }

    static std::vector<kol::TText*> FindTexts(const kol::TObjectList& list) {
        std::vector<kol::TText*> texts;
        for (const kol::RefCounterPtr<kol::TObjectBase>& object : list.GetObjects()) {
            if (auto* text = dynamic_cast<kol::TText*>(object.Get())) {
                texts.push_back(text);
            }
        }
        return texts;
    }

private:
    kol::testing::RecordingRenderer& GetRenderer() const {
        return static_cast<kol::testing::RecordingRenderer&>(*bed_.GetContext().GetRenderer());
    }

    kol::testing::TObjectTestBed bed_;
    kol::RefCounterPtr<kol::SettingsNode> node_;
};

void CountPerObject(benchmark::State& state) {
    state.counters["per object"] = benchmark::Counter(
        kObjectCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The first frame of a freshly loaded screen: the texts are laid out on their
// first update.
void BM_FirstFrameOfImagesAndTexts(benchmark::State& state) {
    const ImagesAndTexts screen;
    for (auto _ : state) {
        state.PauseTiming();
        kol::RefCounterPtr<kol::TObjectList> list = screen.Load();
        state.ResumeTiming();
        screen.Frame(*list);
        state.PauseTiming();
        list.Reset();
        state.ResumeTiming();
    }
    CountPerObject(state);
}
BENCHMARK(BM_FirstFrameOfImagesAndTexts)->Unit(benchmark::kMicrosecond);

// Every later frame: nothing changed, so no text is laid out again.
void BM_LaterFrameOfImagesAndTexts(benchmark::State& state) {
    const ImagesAndTexts screen;
    const kol::RefCounterPtr<kol::TObjectList> list = screen.Load();
    screen.Frame(*list);
    for (auto _ : state) {
        screen.Frame(*list);
    }
    CountPerObject(state);
}
BENCHMARK(BM_LaterFrameOfImagesAndTexts)->Unit(benchmark::kMicrosecond);

// A later frame in which every text is laid out again, as after a change of
// all texts: the cost that the unchanged frames do not pay.
void BM_FrameThatLaysEveryTextOut(benchmark::State& state) {
    const ImagesAndTexts screen;
    const kol::RefCounterPtr<kol::TObjectList> list = screen.Load();
    const std::vector<kol::TText*> texts = ImagesAndTexts::FindTexts(*list);
    screen.Frame(*list);
    for (auto _ : state) {
        for (kol::TText* text : texts) {
            text->GetTextGraphic().UpdateLayout();
        }
        screen.Frame(*list);
    }
    CountPerObject(state);
}
BENCHMARK(BM_FrameThatLaysEveryTextOut)->Unit(benchmark::kMicrosecond);

}  // namespace
