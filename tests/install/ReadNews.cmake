# cmake -DNEWS_SCRIPT=packaging/News.cmake -DNEWS=FILE -DVERSION=1.2.3 -P ReadNews.cmake: reads NEWS as the build does.
include(${NEWS_SCRIPT})
set(VANTELM_PACKAGE_CONTACT "Maintainers <team@vantelm.org>")
vantelm_read_news(${NEWS} ${VERSION})
