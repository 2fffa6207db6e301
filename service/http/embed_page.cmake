# Writes OUTPUT, a C++ file defining lum::service::http::pageHtml() as the
# bytes of INPUT (cmake -DINPUT=... -DOUTPUT=... -P embed_page.cmake).
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
string(REGEX REPLACE "(('\\\\x[0-9a-f][0-9a-f]',){16})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}.tmp
  "// Made from page/index.html by embed_page.cmake; edit that file.\n"
  "#include \"service/http/page_html.h\"\n\n"
  "namespace lum::service::http {\nnamespace {\n"
  "constexpr char kPage[] = {\n${bytes}};\n"
  "} // namespace\n\n"
  "std::string_view pageHtml() {\n    return {kPage, sizeof kPage};\n}\n\n"
  "} // namespace lum::service::http\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
