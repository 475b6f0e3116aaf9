/*
 * Builds the text of two HTML page templates and of a small rules file. Each template joins a
 * head, the shared Style block and a body into one QByteArray and leaves tag pairs such as
 * WC@WEBTITLE in place for values; nothing is filled in here. The entry page's form posts an
 * address, a zip code and a grade, and the result page has places for the school, the eligibility
 * and the stops. The functions take no input and share just the constant Style, so their order of
 * call does not matter.
 */
#include "installation/web_pages.h"

namespace zv::install {

namespace {

// Shared by both pages: readable on a telephone, no script.
constexpr const char* Style = R"(<style>
  body { font-family: "Liberation Sans", Arial, sans-serif; margin: 0; padding: 1em; max-width: 40em;
         line-height: 1.45; color: #1a1a1a; background: #fff; overflow-wrap: anywhere; }
  header { border-bottom: 3px solid #2a5d9f; margin-bottom: 1em; }
  h1 { font-size: 1.4em; margin: 0 0 .2em; color: #2a5d9f; }
  .district { margin: 0 0 .6em; color: #444; }
  label { display: block; font-weight: bold; margin-top: .9em; }
  input, select { font-size: 1.1em; width: 100%; max-width: 24em; padding: .45em; box-sizing: border-box; }
  button { font-size: 1.1em; margin-top: 1.2em; padding: .55em 1.4em; background: #2a5d9f; color: #fff;
           border: 0; border-radius: .3em; }
  .links a { display: inline-block; margin-right: 1em; }
  .answer { font-size: 1.15em; }
  table { border-collapse: collapse; max-width: 100%; }
  td, th { padding: .35em .5em; }
  .message { color: #8a1c1c; }
</style>)";

}  // namespace

// The form's action is a relative address, so the browser resolves it against the address of the
// page itself. The typed fields are sent as addr and zip, and of these two addr must be filled.
// The grade control comes in through the WC@SelectElement pair and needs the id "grade" for its
// label to point at it.
QByteArray entryPageTemplate() {
    return QByteArray(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title><WC@WEBTITLE>Bus stop look-up</WC@WEBTITLE></title>
)") + Style +
           R"(
</head>
<body>
<header>
<h1><WC@WEBTITLE>Bus stop look-up</WC@WEBTITLE></h1>
<p class="district"><wc@Name>District</wc@Name><br><WC@ADDR1></WC@ADDR1><br><WC@CITYSTZIP></WC@CITYSTZIP><br><WC@PHONE></WC@PHONE></p>
</header>
<main>
<p>Type the home address and choose the grade to see the school, whether the student may ride the bus,
and the nearest bus stops.</p>
<form method="post" action="Input_ChkElig/DetermineEligibility">
<label for="addr">Street address</label>
<input type="text" id="addr" name="addr" maxlength="200" autocomplete="street-address" required>
<label for="zip">Zip code</label>
<input type="text" id="zip" name="zip" maxlength="10" inputmode="numeric" autocomplete="postal-code">
<label for="grade">Grade</label>
<WC@SelectElement></WC@SelectElement>
<button type="submit">Find my school and stops</button>
</form>
</main>
<footer>
<p class="links"><a href="<WC@WEBLINKURL1></WC@WEBLINKURL1>"><WC@WEBLINK1></WC@WEBLINK1></a> <a href="<WC@WEBLINKURL2></WC@WEBLINKURL2>"><WC@WEBLINK2></WC@WEBLINK2></a></p>
</footer>
</body>
</html>
)";
}

// WC@STOPS and the two WC@WEBCOMMENT pairs stand outside any paragraph, so block content such as a
// table is valid HTML there. WC@SCHOOLADDR follows WC@SCHOOL without a space or break, so a
// separator has to come with the value.
QByteArray resultPageTemplate() {
    return QByteArray(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title><WC@WEBTITLE>Bus stop look-up</WC@WEBTITLE></title>
)") + Style +
           R"(
</head>
<body>
<header>
<h1><WC@WEBTITLE>Bus stop look-up</WC@WEBTITLE></h1>
<p class="district"><wc@Name>District</wc@Name><br><WC@PHONE></WC@PHONE></p>
</header>
<main>
<WC@WEBCOMMENT1></WC@WEBCOMMENT1>
<p>Address: <b><WC@ADDR></WC@ADDR></b><br>Grade: <b><WC@GRADE></WC@GRADE></b></p>
<p class="answer"><WC@SCHOOL>No school was found for this address.</WC@SCHOOL><WC@SCHOOLADDR></WC@SCHOOLADDR><br>
<WC@SCHOOLPHONE></WC@SCHOOLPHONE></p>
<p class="answer"><b><WC@ELIGIBILITY></WC@ELIGIBILITY></b></p>
<WC@STOPS></WC@STOPS>
<WC@WEBCOMMENT2></WC@WEBCOMMENT2>
<p><a href="<WC@URLMAIN></WC@URLMAIN>">Look up another address</a></p>
</main>
<footer>
<p class="links"><a href="<WC@WEBLINKURL1></WC@WEBLINKURL1>"><WC@WEBLINK1></WC@WEBLINK1></a> <a href="<WC@WEBLINKURL2></WC@WEBLINKURL2>"><WC@WEBLINK2></WC@WEBLINK2></a></p>
</footer>
</body>
</html>
)";
}

// The adjacent literals join into one text of two lines, each ended by \n.
QByteArray geocodingRules() {
    return QByteArray(
        "; Address rules of the public look-up's geocoder. The rules themselves are built in; the look-up\n"
        "; is ready to geocode only when this file is in its geocoding folder.\n");
}

}  // namespace zv::install
