#!/usr/bin/perl
# Renders the BBCode post read on standard input with Parse::BBCode, and
# prints the text a reader sees: tags gone, zero-width spaces gone, each line
# ended by LF. Fails (exit 1, the reason on standard error) when a tag is
# left unmatched: one the parser had to close, or one left as text.
use strict;
use warnings;
use Encode qw(decode encode);
use Parse::BBCode;

binmode STDIN;
my $post = decode('UTF-8', do { local $/; <STDIN> }, Encode::FB_CROAK);

my $parser = Parse::BBCode->new({
    tags => {
        b     => '<b>%s</b>',
        color => '<span style="color:%{htmlcolor}a">%s</span>',
        font  => '<span style="font-family:%{html}a">%s</span>',
        size  => '<span style="font-size:%{num}a">%s</span>',
    },
    close_open_tags => 1,
});
my $html = $parser->render($post);
if (my $error = $parser->error) {
    my @tags = map { @{ $error->{$_} } } keys %$error;
    die 'unmatched: ' . join(', ', map { $_->get_name } @tags) . "\n";
}
# A tag the parser did not take stays as text: «[b]» or «[/color]».
if ($html =~ m{(\[/?(?:b|color|font|size)\b[^\]]*\])}) {
    die "left as text: $1\n";
}

my $text = $html;
$text =~ s{<br>\n?}{\n}g;
$text =~ s{<[^>]*>}{}g;
$text =~ s{&lt;}{<}g;
$text =~ s{&gt;}{>}g;
$text =~ s{&quot;}{"}g;
$text =~ s{&#39;}{'}g;
$text =~ s{&amp;}{&}g;
$text =~ s{\x{200B}}{}g;
binmode STDOUT;
print encode('UTF-8', $text);
