// Place names folded one way: the fold on its own, then the same names found by "Find a
// place..." and matched by the import of a "County, State" column, on the bundled geography
// (St. Louis city beside St. Louis County, Virginia's cities beside its counties).
#include "app/data/csv_import.h"
#include "app/data/data_model.h"
#include "app/data/place_fold.h"
#include "app/data/place_names.h"
#include "import_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using tw_test::write_file;

TEST(PlaceFold, KeysOfNamesAsEverySourceWritesThem)
{
    const char *cases[][2] = {
        {"Doña Ana", "dona ana"},                // UTF-8
        {"Do\xF1" "a Ana", "dona ana"},          // Latin-1, as older Census files are
        {"Don\xCC\x83" "a Ana", "dona ana"},     // n and a combining tilde
        {"Mayagüez, Añasco", "mayaguez anasco"},
        {"Ærø Œuvre Straße Łódź Şanlıurfa", "aero oeuvre strasse lodz sanliurfa"},
        {"Sainte Genevieve", "ste genevieve"},   {"Ste. Genevieve", "ste genevieve"},
        {"SAINT-LOUIS", "st louis"},             {"Lake Saint Clair", "lake st clair"},
        {"Saints Row", "saints row"},            {"Sainted", "sainted"},
        {"Prince George’s", "prince georges"},   // a typographic apostrophe
        {"Prince George\x92s", "prince georges"},  // the same in Windows-1252
        {"Hawaiʻi", "hawaii"},                   {"O'Brien", "obrien"},
        {"Miami-Dade", "miami dade"},            {"St.Louis", "st louis"},
        {"a×b €5", "a b 5"},                     {" ,.; ", ""},
    };
    for (const auto &c : cases) EXPECT_EQ(place_key(c[0]), c[1]) << c[0];
}

TEST(PlaceFold, KindWordsEndingAKey)
{
    const char *cases[][2] = {
        {"cook county", "cook"},
        {"st john the baptist parish", "st john the baptist"},
        {"juneau city and borough", "juneau"},
        {"denali borough", "denali"},
        {"bethel census area", "bethel"},
        {"anchorage municipality", "anchorage"},
        {"st louis city", "st louis city"},  // a city is a place of its own
        {"carson city", "carson city"},
        {"hillsborough", "hillsborough"},
        {"county", "county"},
        {"cook county il", "cook county il"},
    };
    for (const auto &c : cases) EXPECT_EQ(without_kind_word(c[0]), c[1]) << c[0];
    EXPECT_EQ(key_without_blanks("de kalb"), "dekalb");
}

class PlaceFoldOnBundledData : public tw_test::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        load_bundled_geography();
    }
    static int row_of_county(int fips)
    {
        for (int i = 0; i < NumCounties; i++)
            if (County[i].fips == fips) return i;
        return -1;
    }
};

TEST_F(PlaceFoldOnBundledData, FindAPlaceListsTheNamedPlaceFirst)
{
    const struct {
        const char *typed;
        std::vector<std::string> first;  // the closest matches, in order
    } cases[] = {
        {"sainte genevieve", {"Ste. Genevieve, MO"}},
        {"ste. genevieve", {"Ste. Genevieve, MO"}},
        {"Sainte-Genevieve County", {"Ste. Genevieve, MO"}},
        {"doña ana", {"Dona Ana, NM"}},
        {"dona ana", {"Dona Ana, NM"}},
        {"Doña Ana County, New Mexico", {"Dona Ana, NM"}},
        {"st louis city", {"St. Louis city, MO"}},
        {"St. Louis County, MO", {"St. Louis, MO", "St. Louis city, MO"}},
        {"st louis", {"St. Louis, MN", "St. Louis, MO", "St. Louis city, MO"}},  // no kind: the counties
        {"fairfax city", {"Fairfax city, VA"}},
        {"fairfax county", {"Fairfax, VA", "Fairfax city, VA"}},
        {"charles city county", {"Charles City, VA"}},
        {"carson city", {"Carson City, NV"}},
        {"juneau city and borough", {"Juneau, AK"}},
        {"bethel census area", {"Bethel, AK"}},
        {"anchorage municipality", {"Anchorage, AK"}},
        {"prince george’s", {"Prince George's, MD"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<PlaceMatch> m = match_places(c.typed, 10);
        std::vector<std::string> names;
        for (size_t i = 0; i < m.size() && i < c.first.size(); i++) names.push_back(m[i].name);
        EXPECT_EQ(names, c.first);
    }
}

// Each name beside a row every import matches: the county it names gets its value, or the
// row is listed as naming none (Bedford city became part of Bedford County, and a city is
// never taken for the county of its name).
TEST_F(PlaceFoldOnBundledData, TheImportMatchesTheSameNames)
{
    const struct {
        const char *name;
        int fips;  // -1: no county of the data set
    } cases[] = {
        {"Ste. Genevieve County, Missouri", 29186},
        {"Sainte Genevieve County, Missouri", 29186},
        {"Doña Ana County, New Mexico", 35013},
        {"Dona Ana County, New Mexico", 35013},
        {"Do\xF1" "a Ana County, New Mexico", 35013},
        {"St. Louis city, Missouri", 29510},
        {"St. Louis County, Missouri", 29189},
        {"Saint Louis, Missouri", 29189},  // no kind: the county, as before
        {"Saint Louis County, Minnesota", 27137},
        {"Fairfax city, Virginia", 51600},
        {"Fairfax County, Virginia", 51059},
        {"Radford, Virginia", 51750},
        {"Baltimore city, Maryland", 24510},
        {"Baltimore County, Maryland", 24005},
        {"Juneau City and Borough, Alaska", 2110},
        {"Hoonah-Angoon Census Area, Alaska", 2105},
        {"St. John the Baptist Parish, Louisiana", 22095},
        {"Prince George’s County, Maryland", 24033},
        {"Prince George\x92s County, Maryland", 24033},
        {"Bedford city, Virginia", -1},
        {"St. Louis city, Minnesota", -1},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        load();
        write_file("in.csv", std::string("NAME,Value\n\"Autauga County, Alabama\",1\n\"") + c.name + "\",7\n");
        ImportOptions o;
        o.csv_path = "in.csv";
        o.subject = "Names " + std::to_string(++n);
        ImportResult r;
        std::string error;
        ASSERT_EQ(import_csv(o, &r, &error), 1) << error;
        if (c.fips < 0) {
            EXPECT_EQ(r.n_counties, 1);
            EXPECT_EQ(r.unmatched.size(), 1u);
            continue;
        }
        EXPECT_EQ(r.n_counties, 2);
        EXPECT_TRUE(r.unmatched.empty());
        EXPECT_EQ(stored(r.section, r.n_stats, row_of_county(c.fips), 0), 700);
    }
}

}  // namespace
