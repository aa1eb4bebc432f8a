#!/usr/bin/perl
# Renders the BBCode post on stdin (UTF-8) to HTML on stdout with Parse::BBCode,
# knowing the tags the forum's posts use. Exits 1, naming them on stderr, when
# a tag is left unmatched or badly nested.
use strict;
use warnings;
use Parse::BBCode;

binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';
local $/;
my $post = <STDIN>;
my $parser = Parse::BBCode->new({
    tags => {
        Parse::BBCode::HTML->defaults,
        font => '<span style="font-family: %{html}a">%s</span>',
    },
    close_open_tags => 0,
    # «[font=Courier New]»: an attribute with a space, as the forum takes it.
    strict_attributes => 0,
});
my $html = $parser->render($post);
if (my $errors = $parser->error) {
    print STDERR join(' ', map { ref $_ ? $_->get_name : $_ } map { @$_ } values %$errors), "\n";
    exit 1;
}
print $html;
